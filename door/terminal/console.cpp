#include "door/terminal/console.h"

#include "door/terminal/ansi_screen.h"
#include "door/terminal/renderer.h"

namespace kestrine::terminal {

struct LocalConsole::Impl {
  Impl(Keyboard& k, Clock& c, Waiter& w, HostDisplay* d) : keyboard(k), clock(c), waiter(w), display(d) {}

  // Writes text as glyphs in the local colour; only CR and LF move the cursor.
  void WriteLocal(std::string_view text) {
    const uint8_t ansiAttribute = model.attribute();
    model.SetAttribute(localAttribute);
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

  void BeforeWait(LocalConsole& console) {
    console.Present();
    if (beforeWait) beforeWait();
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
  impl_->interpreter.Feed(bytes);
  const int bells = impl_->interpreter.TakeBells();
  if (bells > 0 && impl_->display != nullptr) impl_->display->Write(RenderBell());
}

void LocalConsole::LocalWrite(std::string_view text, bool lineEnd) {
  impl_->WriteLocal(text);
  if (lineEnd) impl_->WriteLocal("\r\n");
  Present();
}

void LocalConsole::SetLocalColour(Colour foreground, Colour background) {
  // The background has no bright half: bit 7 is blink.
  impl_->localAttribute =
      static_cast<uint8_t>((static_cast<uint8_t>(foreground) & 0x0F) | ((static_cast<uint8_t>(background) & 0x07) << 4));
}

void LocalConsole::ClearLocalScreen() {
  ScreenModel& model = impl_->model;
  const uint8_t ansiAttribute = model.attribute();
  model.SetAttribute(kDefaultAttribute);
  model.Clear();
  model.SetAttribute(ansiAttribute);
  Present();
}

void LocalConsole::PlaceLocalCursor(int column, int row) {
  impl_->model.MoveTo(column, row);
  Present();
}

int LocalConsole::CursorColumn() const { return impl_->model.CursorColumn(); }
int LocalConsole::CursorRow() const { return impl_->model.CursorRow(); }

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
        ScreenModel& model = impl_->model;
        model.Backspace();
        impl_->WriteLocal(" ");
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

const ScreenModel& LocalConsole::screen() const { return impl_->model; }

bool LocalConsole::HasDisplay() const { return impl_->display != nullptr; }

void LocalConsole::Present() {
  if (impl_->display == nullptr) return;
  if (impl_->display->TakeResized()) {
    const DisplaySize size = impl_->display->Size();
    ResetView(impl_->view, size.columns, size.rows, kSysopLineRow);
  }
  const std::string bytes = Render(impl_->view, impl_->model);
  if (!bytes.empty()) impl_->display->Write(bytes);
}

}  // namespace kestrine::terminal
