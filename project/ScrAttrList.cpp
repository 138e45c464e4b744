/*
 * Holds what the screen attribute lists share: copying, binding and lookup by name. The attributes
 * form a linked list, and binding points numbered slots at them, so later code reaches an
 * attribute by slot. A list is filled first, by its constructor, a load or Clone, and bound
 * afterwards; its slots are only as current as the last binding.
 */
#include "project/ScrAttrList.h"

#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"

CScrAttrList::CScrAttrList(CScreenBase* owner, int kind) : CAttrList(nullptr, kind), m_pOwnerScreen(owner) {}

CScrAttrList* CScrAttrList::Clone(CScreenBase* owner) {
  // The cloud-cover kind is built directly because CreateScreenAttributeList knows only kinds 100
  // to 104. Both pass 0 for create, as attributes made by the constructor would sit ahead of the
  // copies and be bound in their place.
  CScrAttrList* copy = GetKind() == kKindScrCloudCover ? new CScrCloudCoverStyleAttributes(owner, 0)
                                                       : CreateScreenAttributeList(owner, GetKind(), 0);
  if (!copy) {
    copy = new CScrAttrList(owner, GetKind());
    copy->SetCaption(GetCaption());
  }
  for (Node* node = GetHeadNode(); node; node = node->pNext) copy->AddAttribute(node->pItem->Clone(nullptr));
  copy->Bind();
  return copy;
}

int CScrAttrList::InsertAttributeAfter(CAttributeBase* attribute, int n) {
  return InsertAttributeAt(attribute, n) ? 1 : 0;
}

int CScrAttrList::GetShownCount() const {
  int shown = 0;
  for (Node* node = GetHeadNode(); node; node = node->pNext) shown += node->pItem->IsShown() ? 1 : 0;
  return shown;
}

void CScrAttrList::BindPositions(const tagAttrSlot* slots, int count, int rename, int ownerScreen) {
  // Clearing comes first, so slots bound by name have to be set after this call. Attributes past
  // `count` are left alone, and a shorter list leaves its last slots unset.
  ClearBound();
  int slot = 0;
  for (Node* node = GetHeadNode(); node && slot < count; node = node->pNext, ++slot) {
    if (rename) node->pItem->SetNameById(slots[slot].nameId);
    if (ownerScreen) GiveOwnerScreen(node->pItem);
    SetBound(slot, node->pItem);
  }
}

CAttributeBase* CScrAttrList::FindNamed(UINT id) {
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    if (node->pItem->IsNamed(id)) return node->pItem;
  }
  return nullptr;
}

CAttributeBase* CScrAttrList::FindNamedIndexed(UINT id, int index) {
  CLanguage& language = CLanguage::GetInstance();
  CString chineseFormat;
  CString englishFormat;
  // Both texts are needed since the stored name may be in either language; if one fails to load,
  // nothing is searched.
  if (!language.LoadChineseText(chineseFormat, id) || !language.LoadEnglishText(englishFormat, id)) return nullptr;
  CString chinese;
  CString english;
  chinese.Format(chineseFormat.GetString(), index);
  english.Format(englishFormat.GetString(), index);
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    if (node->pItem->IsNamedAs(chinese.GetString(), english.GetString())) return node->pItem;
  }
  return nullptr;
}

CAttributeBase* CScrAttrList::MakeAttribute(UINT nameId, int type) {
  CAttributeBase* attribute = CreateAttribute(nullptr, type);
  attribute->SetNameById(nameId);
  return attribute;
}

void CScrAttrList::GiveOwnerScreen(CAttributeBase* attribute) {
  if (attribute) attribute->SetOwnerScreen(m_pOwnerScreen);
}

CScrAttrList* CreateScreenAttributeList(CScreenBase* owner, int kind, int create) {
  switch (kind) {
    case CScrAttrList::kKindScrHide:
      return new CScrHideAttributes(owner, create);
    case CScrAttrList::kKindScrStyle:
      return new CScrStyleAttributes(owner, create);
    case CScrAttrList::kKindScrCustom:
      return new CScrCustomAttributes(owner, create);
    case CScrAttrList::kKindScrSystem:
      return new CScrSystemAttributes(owner, create);
    case CScrAttrList::kKindScrPermission:
      return new CScrPermissionAttributes(owner, create);
    default:
      return nullptr;
  }
}

void FormatPermissionText(BYTE permission, CString& text) {
  text.Empty();
  // 0x85 has bits 7, 2 and 0 set and gives "1,3", while 0x05 lacks bit 7 and gives "5". Bit 6 is
  // ignored, and 0x80 alone gives an empty text.
  if (!(permission & 0x80)) {
    text.Format("%d", permission);
    return;
  }
  for (int level = 1; level <= 6; ++level) {
    if (!(permission & (1 << (level - 1)))) continue;
    if (!text.IsEmpty()) text += ',';
    text.AppendFormat("%d", level);
  }
}
