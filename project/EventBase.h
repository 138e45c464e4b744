// A change handler of attributes. An attribute asks its pre-change handler before it takes a
// new value (0 refuses the value) and tells its post-change handler afterwards (the answer is
// ignored). Handlers are process-wide singletons that attributes only point at.
//
// Two switches turn handlers off: each handler's own flag, which a handler clears around
// writes that would call it back, and one process-wide flag, cleared around bulk work such as
// rescaling or undo replay. A handler whose Execute finds either off does nothing, and as a
// pre-change handler it refuses, so a guarded value cannot change meanwhile.
#pragma once

struct VARIANT;
class CAttributeBase;

class CEventBase {
 public:
  CEventBase() = default;
  CEventBase(const CEventBase&) = delete;
  CEventBase& operator=(const CEventBase&) = delete;
  virtual ~CEventBase() = default;

  virtual int Execute(CAttributeBase* attribute, const VARIANT& value);
  virtual int IsEnabled();
  virtual void SetEnabled(int flag);

  static void SetGlobalEnabled(int flag);
  static int IsGlobalEnabled();

 private:
  int m_bEnabled = 1;
};
