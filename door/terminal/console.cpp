#include "door/terminal/console.h"

#include <string>
#include <utility>
#include <vector>

#include "door/terminal/ansi_screen.h"
#include "door/terminal/renderer.h"

namespace kestrine::terminal {

namespace {
// The most output kept uninterpreted: far more than a screen, so that only a long run of
// output with no wait at all is interpreted as it comes.
constexpr std::size_t kMostHeldBytes = 65536;
constexpr std::size_t kMostHeldSteps = 4096;
}  // namespace

struct LocalConsole::Impl {
  Impl(Keyboard& k, Clock& c, Waiter& w, HostDisplay* d) : keyboard(k), clock(c), waiter(w), display(d) {}

  // What is to be done to the screen model, in order: the caller's output and the sysop's
  // own texts share one screen and one cursor.
  struct Step {
    enum class Kind : uint8_t { CallerOutput, LocalText, Clear, PlaceCursor };
    Kind kind;
    std::string text;       // the caller's bytes, or the sysop's glyphs
    uint8_t attribute = 0;  // the local colour a text is written in
    int column = 0, row = 0;
  };

  void Hold(Step step) {
    heldBytes += step.text.size();
    held.push_back(std::move(step));
    if (heldBytes > kMostHeldBytes || held.size() > kMostHeldSteps) Current();
  }

  // Output is applied to the model when the screen is next looked at or drawn, not as it is
  // written, and only once what is held for the line has gone: the caller never waits for
  // the sysop's copy.
  ScreenModel& Current() {
    if (held.empty()) return model;
    if (beforeWait) beforeWait();
    for (const Step& step : held) {
      switch (step.kind) {
        case Step::Kind::CallerOutput:
          interpreter.Feed(step.text);
          if (interpreter.TakeBells() > 0 && display != nullptr) display->Write(RenderBell());
          break;
        case Step::Kind::LocalText:
          WriteLocal(step.text, step.attribute);
          break;
        case Step::Kind::Clear: {
          const uint8_t ansiAttribute = model.attribute();
          model.SetAttribute(kDefaultAttribute);
          model.Clear();
          model.SetAttribute(ansiAttribute);
          break;
        }
        case Step::Kind::PlaceCursor:
          model.MoveTo(step.column, step.row);
          break;
      }
    }
    held.clear();
    heldBytes = 0;
    return model;
  }

  // Writes text as glyphs in the given colour; only CR and LF move the cursor.
  void WriteLocal(std::string_view text, uint8_t attribute) {
    const uint8_t ansiAttribute = model.attribute();
    model.SetAttribute(attribute);
    for (char c : text) {
      const auto byte = static_cast<uint8_t>(c);
      if (byte == '\r') {
        model.CarriageReturn();
      } else if (byte == '\n') {
        model.LineFeed();
      } else {
        model.Put(byte);
      }
    }
    model.SetAttribute(ansiAttribute);
  }

  Keyboard& keyboard;
  Clock& clock;
  Waiter& waiter;
  HostDisplay* display;
  ScreenModel model;
  AnsiScreen interpreter{model};
  HostView view;
  uint8_t localAttribute = kDefaultAttribute;
  std::function<void()> beforeWait;
  std::vector<Step> held;
  std::size_t heldBytes = 0;

  // The sysop's own output shows at once on his terminal; with none, it waits with the
  // caller's output for the next wait.
  void ShowLocal(LocalConsole& console) {
    if (display != nullptr) console.Present();
  }

  // The line's output first: the caller should not wait for the sysop's copy.
  void BeforeWait(LocalConsole& console) {
    if (beforeWait) beforeWait();
    console.Present();
  }
};

LocalConsole::LocalConsole(Keyboard& keyboard, Clock& clock, Waiter& waiter, HostDisplay* display)
    : impl_(std::make_unique<Impl>(keyboard, clock, waiter, display)) {
  if (display != nullptr) {
    const DisplaySize size = display->Size();
    ResetView(impl_->view, size.columns, size.rows, kSysopLineRow);
    display->SetRedraw([this] { Present(); });
  }
  Present();
}

LocalConsole::~LocalConsole() {
  if (impl_->display != nullptr) impl_->display->SetRedraw(nullptr);
}

// The sysop's terminal is redrawn before the next wait (or other local output), not once a
// text: a screen drawn in a hundred small texts is one redraw.
void LocalConsole::ConsoleOut(std::string_view bytes) {
  auto& held = impl_->held;
  if (!held.empty() && held.back().kind == Impl::Step::Kind::CallerOutput) {
    held.back().text.append(bytes);
    impl_->heldBytes += bytes.size();
    if (impl_->heldBytes > kMostHeldBytes) impl_->Current();
    return;
  }
  impl_->Hold({Impl::Step::Kind::CallerOutput, std::string(bytes)});
}

void LocalConsole::LocalWrite(std::string_view text, bool lineEnd) {
  std::string glyphs(text);
  if (lineEnd) glyphs += "\r\n";
  impl_->Hold({Impl::Step::Kind::LocalText, std::move(glyphs), impl_->localAttribute});
  impl_->ShowLocal(*this);
}

void LocalConsole::SetLocalColour(Colour foreground, Colour background) {
  // The background has no bright half: bit 7 is blink.
  impl_->localAttribute =
      static_cast<uint8_t>((static_cast<uint8_t>(foreground) & 0x0F) | ((static_cast<uint8_t>(background) & 0x07) << 4));
}

void LocalConsole::ClearLocalScreen() {
  impl_->Hold({Impl::Step::Kind::Clear, {}});
  impl_->ShowLocal(*this);
}

void LocalConsole::PlaceLocalCursor(int column, int row) {
  impl_->Hold({Impl::Step::Kind::PlaceCursor, {}, 0, column, row});
  impl_->ShowLocal(*this);
}

int LocalConsole::CursorColumn() const { return impl_->Current().CursorColumn(); }
int LocalConsole::CursorRow() const { return impl_->Current().CursorRow(); }

bool LocalConsole::KeyWaiting() { return impl_->keyboard.KeyWaiting(); }

uint8_t LocalConsole::ReadKey() {
  if (!impl_->keyboard.KeyWaiting()) impl_->BeforeWait(*this);
  while (!impl_->keyboard.KeyWaiting()) {
    // Without a keyboard nobody can answer: finish the line rather than wait for ever.
    if (impl_->keyboard.Ended()) return '\r';
    impl_->waiter.Wait(kWaitKeyboard, 1000);
  }
  return impl_->keyboard.ReadKey();
}

bool LocalConsole::KeyboardEnded() { return !impl_->keyboard.KeyWaiting() && impl_->keyboard.Ended(); }

void LocalConsole::FlushKeyboard() { impl_->keyboard.Flush(); }

std::string LocalConsole::LocalReadLine(int maxLength) {
  std::string line;
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();  // the scan code of an extended key, which has no place in a line
    } else if (key == '\r') {
      LocalWrite("", true);
      return line;
    } else if (key == '\b' || key == 127) {
      if (!line.empty()) {
        line.pop_back();
        ScreenModel& model = impl_->Current();
        model.Backspace();
        impl_->WriteLocal(" ", impl_->localAttribute);
        model.Backspace();
        Present();
      }
    } else if (key >= ' ' && static_cast<int>(line.size()) < maxLength) {
      line.push_back(static_cast<char>(key));
      LocalWrite(std::string_view(&line.back(), 1));
    }
  }
}

void LocalConsole::DelayMs(int ms) {
  impl_->BeforeWait(*this);
  impl_->clock.Sleep(ms);
}

void LocalConsole::Tone(int hertz, int ms) {
  impl_->BeforeWait(*this);
  if (hertz > 0 && impl_->display != nullptr) impl_->display->Write(RenderBell());
  impl_->clock.Sleep(ms);
}

void LocalConsole::SetBeforeWait(std::function<void()> beforeWait) { impl_->beforeWait = std::move(beforeWait); }

DateTime LocalConsole::Now() { return impl_->clock.Now(); }

uint32_t LocalConsole::TickCount() {
  // The PC timer ticks 1193182 / 65536 times a second, about 18.2.
  return static_cast<uint32_t>(static_cast<uint64_t>(impl_->clock.MonotonicMs()) * 182 / 10000);
}

const ScreenModel& LocalConsole::screen() const { return impl_->Current(); }

bool LocalConsole::HasDisplay() const { return impl_->display != nullptr; }

void LocalConsole::Present() {
  const ScreenModel& model = impl_->Current();
  if (impl_->display == nullptr) return;
  if (impl_->display->TakeResized()) {
    const DisplaySize size = impl_->display->Size();
    ResetView(impl_->view, size.columns, size.rows, kSysopLineRow);
  }
  const std::string bytes = Render(impl_->view, model);
  if (!bytes.empty()) impl_->display->Write(bytes);
}

}  // namespace kestrine::terminal
