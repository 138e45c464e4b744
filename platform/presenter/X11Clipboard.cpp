#include "platform/presenter/X11Clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/presenter/ClipboardTransfer.h"
#include "platform/presenter/SystemClipboard.h"
#include "platform/ui/Clipboard.h"

// Last: Xlib's macros (Status, None, Bool…) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace platform::presenter {

using platform::ui::ClipboardItem;

namespace {

using Clock = std::chrono::steady_clock;

// While our own content waits for the process's clipboard to be closed, look again this often.
constexpr int kRetryMilliseconds = 50;
// A read or copy of ours waits for the display no longer than this; another program's whole
// transfer is given up after the same time (CClipboardTransfer).
constexpr auto kLongestAnswerWait = std::chrono::seconds(5);
constexpr long kLongestProperty = 64L * 1024 * 1024 / 4;  // in 32-bit units, as Xlib counts them
// Answers are asked into these properties in turn, so that a late answer to an earlier
// request is not taken for the answer to the one now open.
constexpr int kAnswerProperties = 4;
// Pieces of a large answer being handed over at once; an older one is dropped for a newer.
constexpr std::size_t kMostTransfers = 8;

// The display whose errors are ours to ignore: a program that asked and went away before its
// answer was written makes the server report the window gone, which Xlib's own handler would
// answer by ending the whole process.
std::atomic<Display*> g_ownDisplay{nullptr};
std::atomic<XErrorHandler> g_previousHandler{nullptr};

int IgnoreOwnErrors(Display* display, XErrorEvent* error) {
  if (display == g_ownDisplay.load()) return 0;
  const XErrorHandler previous = g_previousHandler.load();
  return previous ? previous(display, error) : 0;
}

void PutU32(std::vector<BYTE>& out, std::size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

std::vector<BYTE> PngOfDib(const BYTE* dib, std::size_t size) {
  DecodedDib decoded;
  std::vector<BYTE> png;
  if (!dib || !DecodePackedDib(dib, size, &decoded) || !decoded.surface) return {};
  if (EncodePng(*decoded.surface, decoded.hasAlpha, 96, &png) != Gdiplus::Ok) return {};
  return png;
}

std::vector<BYTE> DibOfPng(const BYTE* png, std::size_t size) {
  DecodedImage image;
  if (!png || DecodePng(png, size, &image) != Gdiplus::Ok || image.frames.empty() || !image.frames[0].surface) return {};
  const CSurface& surface = *image.frames[0].surface;
  const int width = surface.Width();
  const int height = surface.Height();
  constexpr std::size_t kHeader = 40;
  std::vector<BYTE> dib(kHeader + surface.ByteSize(), 0);
  PutU32(dib, 0, kHeader);
  PutU32(dib, 4, static_cast<DWORD>(width));
  PutU32(dib, 8, static_cast<DWORD>(height));  // positive: the bottom row first
  dib[12] = 1;                                  // planes
  dib[14] = 32;                                 // bits a pixel
  PutU32(dib, 20, static_cast<DWORD>(surface.ByteSize()));
  std::size_t at = kHeader;
  for (int y = height - 1; y >= 0; --y) {
    const std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < width; ++x, at += 4) PutU32(dib, at, row[x]);
  }
  return dib;
}

struct CX11Clipboard::State {
  Display* display = nullptr;
  Window window = 0;
  int fixesEvent = 0;
  int wake[2] = {-1, -1};
  std::thread thread;
  Atom clipboard = None, targets = None, utf8 = None, textPlain = None, incr = None, png = None;

  // An answer too large for one request, handed over in pieces: the next piece is written each
  // time the asking program deletes the last one, an empty piece ends it.
  struct Transfer {
    Window requestor = None;
    Atom property = None;
    Atom type = None;
    std::vector<BYTE> bytes;
    std::size_t sent = 0;
  };
  std::vector<Transfer> transfers;

  std::mutex mutex;
  // Told when `settled`, `offersTaken`, `broken` or `stop` change.
  std::condition_variable changed;
  bool stop = false;
  // The display server went away: Xlib would end the whole process from this thread at the
  // next call on the connection, so the thread stops and the connection is left as it is.
  bool broken = false;
  bool offerPending = false;
  bool askAgainPending = false;
  std::vector<ClipboardItem> offered;
  // Copies handed to the thread, and those the server has since made ours: a copy is done
  // when another program that asks after it gets it.
  unsigned offersMade = 0;
  unsigned offersTaken = 0;
  // The thread has read all the server sent it, has no question open and has stored what
  // arrived: the process's content is the display's as of the thread's last look.
  bool settled = false;

  // The format another program's content on its way here will have (0 for none), for format
  // queries that must not wait for it, and the process's content it is to replace.
  UINT incomingFormat = 0;
  unsigned incomingGeneration = 0;

  // Reading another program's content, and what arrived. Only the thread uses them. The
  // process's content as of the owner's change: a copy made here after it is newer than what
  // arrives, and wins.
  std::unique_ptr<CClipboardTransfer> transfer;
  unsigned askedGeneration = 0;
  bool arrivedPending = false;
  std::vector<ClipboardItem> arrived;

  ~State() {
    Display* own = display;
    g_ownDisplay.compare_exchange_strong(own, nullptr);
    if (display && !broken) {
      if (window) XDestroyWindow(display, window);
      XCloseDisplay(display);
    }
    for (int end : wake)
      if (end >= 0) close(end);
  }

  // Makes the thread look at what the other threads left for it.
  void Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wake[1], &byte, 1);
  }
  Atom Intern(const char* name) { return XInternAtom(display, name, False); }
  bool IsText(Atom atom) const { return atom == utf8 || atom == textPlain || atom == XA_STRING; }
  // The most an answer writes at once, within the server's plain request size (room left for
  // the request's own fields); a longer one goes in pieces.
  std::size_t LongestPiece() const {
    const long units = XMaxRequestSize(display);
    return units > 64 ? static_cast<std::size_t>(units - 64) * 4 : 1024;
  }
  // Bytes from the server that the thread has not read yet (it reads them next).
  bool UnreadFromServer() const {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, 0) > 0;
  }
  // What a reader waits for: nothing is left for the thread to do that could change the
  // content.
  bool QuietLocked() const { return settled && !offerPending && !askAgainPending && !UnreadFromServer(); }

  void Run();
  void TakeOffer();
  void StoreArrived();
  void GiveUpUnanswered();
  int PollTimeout() const;
  void Ask(const CClipboardTransfer::Request& request);
  void Apply(CClipboardTransfer::Step step);
  std::vector<std::string> NamesOf(const std::vector<AtomId>& atoms);
  void Serve(const XSelectionRequestEvent& request);
  bool Answer(const XSelectionRequestEvent& request, Atom property, const std::vector<BYTE>& bytes);
  void PropertyChanged(const XPropertyEvent& event);
  void RequestorGone(Window requestor);
  void OwnerChanged(Window owner, Time time);
  void Arrived(const XSelectionEvent& event);
  std::vector<BYTE> TakeProperty(Atom property, Atom& type);
};

void CX11Clipboard::State::Run() {
  for (;;) {
    bool askAgain = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stop) return;
      settled = false;
      askAgain = std::exchange(askAgainPending, false);
    }
    TakeOffer();
    if (askAgain) OwnerChanged(XGetSelectionOwner(display, clipboard), CurrentTime);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) {
        Serve(event.xselectionrequest);
      } else if (event.type == SelectionNotify) {
        Arrived(event.xselection);
      } else if (event.type == PropertyNotify) {
        PropertyChanged(event.xproperty);
      } else if (event.type == DestroyNotify) {
        RequestorGone(event.xdestroywindow.window);
      } else if (event.type == fixesEvent + XFixesSelectionNotify) {
        const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        OwnerChanged(notice.subtype == XFixesSetSelectionOwnerNotify ? notice.owner : None, notice.selection_timestamp);
      }
    }
    StoreArrived();
    GiveUpUnanswered();
    XFlush(display);
    {
      std::lock_guard<std::mutex> lock(mutex);
      settled = !transfer->IsAsking() && !arrivedPending && XQLength(display) == 0;
      incomingFormat = arrivedPending && !arrived.empty() ? arrived.front().format : transfer->IncomingFormat();
      incomingGeneration = askedGeneration;
    }
    changed.notify_all();
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
    poll(waits, 2, PollTimeout());
    if (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        broken = true;
      }
      changed.notify_all();
      return;
    }
    if (waits[1].revents & POLLIN) {
      char drained[64];
      while (read(wake[0], drained, sizeof drained) > 0) {
      }
    }
  }
}

// Our own copy takes the selection. It is done once the server has made us the owner, so a
// program that asks after the copy returned is answered by us, not by the owner before.
void CX11Clipboard::State::TakeOffer() {
  unsigned taking = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!offerPending) return;
    offerPending = false;
    taking = offersMade;
  }
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  // Our own copy is newer than another program's content still on its way or not yet
  // stored: that content must not replace it when it arrives.
  transfer->Cancel();
  arrivedPending = false;
  arrived.clear();
  XSync(display, False);
  {
    std::lock_guard<std::mutex> lock(mutex);
    offersTaken = taking;
  }
  changed.notify_all();
}

// Another program's content becomes the process's once its clipboard is not open; until
// then it is tried again every little while. A copy made here meanwhile is newer: the
// content that arrived is dropped.
void CX11Clipboard::State::StoreArrived() {
  if (!arrivedPending) return;
  if (platform::ui::ReplaceClipboardContentIfUnchanged(arrived, askedGeneration) == platform::ui::ReplaceResult::kOpen)
    return;
  arrivedPending = false;
  arrived.clear();
}

// An owner that stopped answering, or answers too slowly, must not hold every later read of
// ours: the whole transfer has one limit.
void CX11Clipboard::State::GiveUpUnanswered() { transfer->GiveUpIfLate(Clock::now()); }

int CX11Clipboard::State::PollTimeout() const {
  int timeout = arrivedPending ? kRetryMilliseconds : -1;
  const int untilGivenUp = transfer->MillisecondsLeft(Clock::now());
  if (untilGivenUp > 0) timeout = timeout < 0 ? untilGivenUp : std::min(timeout, untilGivenUp);
  return timeout;
}

void CX11Clipboard::State::Ask(const CClipboardTransfer::Request& request) {
  XConvertSelection(display, clipboard, request.target, request.property, window, request.time);
}

void CX11Clipboard::State::Apply(CClipboardTransfer::Step step) {
  if (step.ask) Ask(step.request);
  if (!step.delivered) return;
  arrived = std::move(step.items);
  arrivedPending = true;
}

// One round trip for all the names, however many atoms a TARGETS list holds.
std::vector<std::string> CX11Clipboard::State::NamesOf(const std::vector<AtomId>& atoms) {
  std::vector<Atom> asked(atoms.begin(), atoms.end());
  std::vector<char*> names(asked.size(), nullptr);
  std::vector<std::string> texts(asked.size());
  if (!XGetAtomNames(display, asked.data(), static_cast<int>(asked.size()), names.data())) {
    for (char* name : names)
      if (name) XFree(name);
    return texts;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i]) continue;
    texts[i] = names[i];
    XFree(names[i]);
  }
  return texts;
}

void CX11Clipboard::State::Serve(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  const Atom property = request.property != None ? request.property : request.target;
  std::vector<ClipboardItem> items;
  {
    std::lock_guard<std::mutex> lock(mutex);
    items = offered;
  }
  const std::string text = TextOfClipboardItems(items);
  const auto picture = std::find_if(items.begin(), items.end(), [](const ClipboardItem& item) {
    return item.format == CF_DIB || item.format == CF_DIBV5;
  });
  if (request.selection == clipboard && request.target == targets) {
    std::vector<Atom> answer{targets};
    if (!text.empty()) answer.insert(answer.end(), {utf8, textPlain, XA_STRING});
    if (picture != items.end()) answer.push_back(png);
    char name[256];
    for (const ClipboardItem& item : items)
      if (GetClipboardFormatNameA(item.format, name, sizeof name) > 0) answer.push_back(Intern(name));
    XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(answer.data()), static_cast<int>(answer.size()));
    reply.property = property;
  } else if (request.selection == clipboard) {
    std::vector<BYTE> bytes;
    bool found = false;
    if (IsText(request.target) && !text.empty()) {
      bytes.assign(text.begin(), text.end());
      found = true;
    } else if (request.target == png && picture != items.end()) {
      bytes = PngOfDib(picture->bytes.data(), picture->bytes.size());
      found = !bytes.empty();
    } else {
      char name[256];
      for (const ClipboardItem& item : items)
        if (!found && GetClipboardFormatNameA(item.format, name, sizeof name) > 0 && Intern(name) == request.target) {
          bytes = item.bytes;
          found = true;
        }
    }
    if (found && Answer(request, property, bytes)) reply.property = property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

// Writes the answer, or starts handing it over in pieces when it is longer than one request
// may be: the property then says INCR and the size, and the pieces follow the requestor's
// deletions.
bool CX11Clipboard::State::Answer(const XSelectionRequestEvent& request, Atom property, const std::vector<BYTE>& bytes) {
  if (bytes.size() <= LongestPiece()) {
    XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    return true;
  }
  std::erase_if(transfers, [&](const Transfer& t) { return t.requestor == request.requestor && t.property == property; });
  if (transfers.size() >= kMostTransfers) transfers.erase(transfers.begin());
  XSelectInput(display, request.requestor, PropertyChangeMask | StructureNotifyMask);
  const long size = static_cast<long>(bytes.size());
  XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  transfers.push_back({request.requestor, property, request.target, bytes, 0});
  return true;
}

void CX11Clipboard::State::PropertyChanged(const XPropertyEvent& event) {
  if (event.window == window) {
    // A piece of another program's large answer.
    const Atom pieces = transfer->PieceProperty();
    if (pieces == None || event.atom != pieces || event.state != PropertyNewValue) return;
    Atom type = None;
    const std::vector<BYTE> piece = TakeProperty(pieces, type);
    Apply(transfer->Piece(piece));
    return;
  }
  if (event.state != PropertyDelete) return;
  const auto transfer = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (transfer == transfers.end()) return;
  const std::size_t length = std::min(LongestPiece(), transfer->bytes.size() - transfer->sent);
  XChangeProperty(display, transfer->requestor, transfer->property, transfer->type, 8, PropModeReplace,
                  transfer->bytes.data() + transfer->sent, static_cast<int>(length));
  transfer->sent += length;
  if (length > 0) return;
  // The empty piece is written: the handing over is complete.
  const Window requestor = transfer->requestor;
  transfers.erase(transfer);
  if (std::none_of(transfers.begin(), transfers.end(), [&](const Transfer& t) { return t.requestor == requestor; }))
    XSelectInput(display, requestor, NoEventMask);
}

// The window that asked went away in the middle of its pieces.
void CX11Clipboard::State::RequestorGone(Window requestor) {
  std::erase_if(transfers, [&](const Transfer& t) { return t.requestor == requestor; });
}

// Another program took the selection: ask what it offers. An answer (or pieces) still
// coming from the earlier owner is not this owner's content; with no owner left there is
// nobody to answer, and the content stays what it was.
void CX11Clipboard::State::OwnerChanged(Window owner, Time time) {
  if (owner == window) return;
  transfer->Cancel();
  if (owner == None) return;
  askedGeneration = platform::ui::ClipboardContentGeneration();
  Ask(transfer->AskTargets(time, Clock::now()));
}

std::vector<BYTE> CX11Clipboard::State::TakeProperty(Atom property, Atom& type) {
  std::vector<BYTE> bytes;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  type = None;
  if (XGetWindowProperty(display, window, property, 0, kLongestProperty, True, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success)
    return bytes;
  if (data && format == 8) bytes.assign(data, data + count);
  if (data && format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      const unsigned long item = items[i];
      const auto* raw = reinterpret_cast<const BYTE*>(&item);
      bytes.insert(bytes.end(), raw, raw + sizeof item);
    }
  }
  if (data) XFree(data);
  return bytes;
}

void CX11Clipboard::State::Arrived(const XSelectionEvent& event) {
  // Only the answer to the request now open is taken: an answer to an earlier request (the
  // owner changed meanwhile, or our own copy replaced the content) is left alone.
  if (event.requestor != window || event.selection != clipboard) return;
  if (!transfer->Answers(event.target, event.property, event.time)) return;
  Atom type = None;
  const std::vector<BYTE> bytes = event.property == None ? std::vector<BYTE>() : TakeProperty(event.property, type);
  Apply(transfer->Reply(event.property, type, bytes));
}

CX11Clipboard::CX11Clipboard(std::unique_ptr<State> state) : m_state(std::move(state)) {}

std::unique_ptr<CX11Clipboard> CX11Clipboard::Open() {
  auto state = std::make_unique<State>();
  state->display = XOpenDisplay(nullptr);
  if (!state->display) return nullptr;
  int fixesError = 0;
  if (!XFixesQueryExtension(state->display, &state->fixesEvent, &fixesError)) return nullptr;
  if (pipe2(state->wake, O_NONBLOCK | O_CLOEXEC) != 0) return nullptr;
  state->window = XCreateSimpleWindow(state->display, DefaultRootWindow(state->display), 0, 0, 1, 1, 0, 0, 0);
  state->clipboard = state->Intern("CLIPBOARD");
  state->targets = state->Intern("TARGETS");
  state->utf8 = state->Intern("UTF8_STRING");
  state->textPlain = state->Intern("text/plain;charset=utf-8");
  state->incr = state->Intern("INCR");
  state->png = state->Intern("image/png");
  ClipboardAtoms atoms{state->targets, state->utf8, state->textPlain, XA_STRING, state->png, state->incr, {}};
  for (int i = 0; i < kAnswerProperties; ++i)
    atoms.properties.push_back(state->Intern(("TAVOLEX_CLIPBOARD_" + std::to_string(i)).c_str()));
  State* names = state.get();
  state->transfer = std::make_unique<CClipboardTransfer>(
      std::move(atoms), [names](const std::vector<AtomId>& asked) { return names->NamesOf(asked); });
  // Pieces of a large answer arrive as new values of our window's property.
  XSelectInput(state->display, state->window, PropertyChangeMask);
  g_ownDisplay.store(state->display);
  if (XErrorHandler previous = XSetErrorHandler(&IgnoreOwnErrors); previous != &IgnoreOwnErrors)
    g_previousHandler.store(previous);
  // An owner that ends (or loses its window) before it answers leaves no question to wait for.
  XFixesSelectSelectionInput(state->display, state->window, state->clipboard,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  // What another program holds now is ours to paste from the start.
  const Window owner = XGetSelectionOwner(state->display, state->clipboard);
  state->OwnerChanged(owner, CurrentTime);
  XFlush(state->display);
  State* running = state.get();
  state->thread = std::thread([running] { running->Run(); });
  return std::unique_ptr<CX11Clipboard>(new CX11Clipboard(std::move(state)));
}

CX11Clipboard::~CX11Clipboard() {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->stop = true;
  }
  m_state->changed.notify_all();
  m_state->Wake();
  if (m_state->thread.joinable()) m_state->thread.join();
}

void CX11Clipboard::Offer(const std::vector<ClipboardItem>& items) {
  State& state = *m_state;
  std::unique_lock<std::mutex> lock(state.mutex);
  state.offered = items;
  state.offerPending = true;
  const unsigned mine = ++state.offersMade;
  state.Wake();
  state.changed.wait_for(lock, kLongestAnswerWait,
                         [&] { return state.stop || state.broken || state.offersTaken >= mine; });
}

void CX11Clipboard::AwaitIncoming() {
  State& state = *m_state;
  std::unique_lock<std::mutex> lock(state.mutex);
  state.changed.wait_for(lock, kLongestAnswerWait, [&] { return state.stop || state.broken || state.QuietLocked(); });
}

UINT CX11Clipboard::IncomingFormat() {
  UINT format = 0;
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    format = m_state->incomingFormat;
    generation = m_state->incomingGeneration;
  }
  // A copy made here since the other program's content was asked for is newer.
  return generation == platform::ui::ClipboardContentGeneration() ? format : 0;
}

void CX11Clipboard::AskAgain() {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->askAgainPending = true;
  }
  m_state->Wake();
}

}  // namespace platform::presenter
