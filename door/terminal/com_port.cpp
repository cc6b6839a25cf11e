#include "door/terminal/com_port.h"

#include "door/terminal/key_codes.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrine::terminal {
namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kNul = 0x00;

constexpr unsigned kMinSpeed = 110;
constexpr unsigned kMaxSpeed = 57600;
constexpr std::array<unsigned, 8> kClassicSpeeds = {110, 150, 300, 600, 1200, 2400, 4800, 9600};

constexpr int kDefaultRxSize = 4096;
constexpr int kDefaultTxSize = 1132;
// How long SendByte waits for room in a full transmit queue before it drops the byte.
constexpr int kTxFullWaitMs = 500;
// Clear-to-send changes wake no wait, so it is looked at again this often while it is off.
constexpr int kCtsLookMs = 50;
// Longest single wait: a hang-up signal that lands just before a wait is seen this soon.
constexpr int kLongestWaitMs = 250;
// The longest a purge of the caller's type-ahead lasts.
constexpr int64_t kLongestPurgeMs = 1000;
// SendText's window is the line's output over this time, and never fewer bytes than this.
constexpr unsigned kWindowMs = 100;
constexpr std::size_t kSmallestWindow = 16;
// A write this large that the system holds nothing of at once went to no serial line.
constexpr std::size_t kAtOnceProof = 256;
// Where the system takes everything at once the queue grows to hold a screen's texts until
// they leave together, up to this: far more than the door's fullest screen.
constexpr std::size_t kLargestAtOnce = 16384;

std::size_t Next(std::size_t index, std::size_t size) { return index + 1 == size ? 0 : index + 1; }

}  // namespace

unsigned ClampPortSpeed(unsigned speed) { return std::clamp(speed, kMinSpeed, kMaxSpeed); }

unsigned LineSpeedFor(unsigned portSpeed) {
  unsigned speed = ClampPortSpeed(portSpeed);
  if (speed >= 19200) return 115200 / (115200 / speed);
  for (unsigned classic : kClassicSpeeds) {
    if (classic == speed) return speed;
  }
  return 9600;
}

ComPort::ComPort(LineDevice& device, Clock& clock, Waiter& waiter)
    : device_(device), clock_(clock), waiter_(waiter) {
  ResetPortDefaults();
  AllocateQueues(0, 0);
}

void ComPort::ResetPortDefaults() {
  xonXoffOutput_ = true;
  ctsFlow_ = false;
}

// Receive throttling is not built, so its marks are not kept: the door's marks lie above its
// queue, where throttling never engages, and a full queue simply drops bytes.
void ComPort::AllocateQueues(int rxSize, int txSize) {
  if (portOpen_) ClosePort();
  rx_.assign(static_cast<std::size_t>(rxSize > 0 ? rxSize : kDefaultRxSize), 0);
  txSize_ = static_cast<std::size_t>(txSize > 0 ? txSize : kDefaultTxSize);
  tx_.assign(txSize_, 0);
  rxHead_ = rxTail_ = txHead_ = txTail_ = 0;
  txStopped_ = rxOverflow_ = txTimeout_ = hungUp_ = heldTooLong_ = lastReceivedCr_ = takenAtOnce_ = txRefused_ = false;
  heldSinceMs_ = stalledSinceMs_ = lastTakenMs_ = -1;
}

bool ComPort::OpenPort(int comNumber, unsigned speed) {
  if (portOpen_) ClosePort();
  int com = std::clamp(comNumber, 1, 4);
  portSpeed_ = ClampPortSpeed(speed);
  lineSpeed_ = LineSpeedFor(portSpeed_);
  if (!device_.Open(com, lineSpeed_)) return false;
  rxHead_ = rxTail_ = txHead_ = txTail_ = 0;
  tx_.resize(txSize_);
  txStopped_ = hungUp_ = heldTooLong_ = lastReceivedCr_ = takenAtOnce_ = txRefused_ = false;
  heldSinceMs_ = stalledSinceMs_ = lastTakenMs_ = -1;
  keyReader_ = Utf8KeyReader();
  portOpen_ = true;
  return true;
}

// DTR always stays on: the door never hangs the caller up itself, and the device keeps it.
void ComPort::ClosePort() {
  if (!portOpen_) return;
  // What is still queued gets its chance; the device's own close lets the system send it.
  Transmit();
  device_.Close();
  portOpen_ = false;
  txHead_ = txTail_ = 0;  // bytes still queued are abandoned
  tx_.resize(txSize_);
  txStopped_ = false;
}

void ComPort::Pump() {
  if (!portOpen_) return;
  std::array<uint8_t, 256> buffer;
  // The kernel's own buffer bounds what one call can find; the limit only guards a flood.
  for (int reads = 0; reads < 16; ++reads) {
    std::size_t got = device_.Read(buffer.data(), buffer.size());
    for (std::size_t i = 0; i < got; ++i) Receive(buffer[i]);
    if (got < buffer.size()) break;
  }
  if (!hungUp_ && device_.HungUp()) NoteHangUp();
  // After the write, so that what it took counts.
  Transmit();
  NoteHold();
}

bool ComPort::HeldByFlowControl() {
  // Clear-to-send only matters, and is only asked for, while there is something to send.
  return txStopped_ || (ctsFlow_ && txTail_ != txHead_ && !device_.ClearToSend());
}

void ComPort::NoteHold() {
  if (hungUp_) return;
  const int64_t now = clock_.MonotonicMs();
  const bool held = HeldByFlowControl();
  if (!held) {
    heldSinceMs_ = -1;
  } else if (heldSinceMs_ < 0) {
    heldSinceMs_ = now;
  }
  // A line that takes nothing holds the output as surely as an XOFF: a caller who stops
  // reading (a stalled connection behind the BBS's pseudo-terminal) fills the system's buffer,
  // and every write after it is refused. Any byte taken starts the count again.
  if (!held && txTail_ == txHead_) {
    stalledSinceMs_ = -1;
    return;
  }
  if (stalledSinceMs_ < 0) stalledSinceMs_ = now;
  stalledSinceMs_ = std::max(stalledSinceMs_, lastTakenMs_);
  if (now - stalledSinceMs_ < kLongestHoldMs) return;
  // Flow control held it all that time only when its hold began the stall.
  heldBy_ = held && heldSinceMs_ <= stalledSinceMs_ ? LineHold::FlowControl : LineHold::TookNothing;
  heldTooLong_ = true;
  NoteHangUp();
}

void ComPort::Receive(uint8_t byte) {
  if (xonXoffOutput_ && (byte == kXon || byte == kXoff)) {
    txStopped_ = byte == kXoff;
    return;
  }
  // Telnet sends Enter as CR LF or CR NUL; the second byte would otherwise answer the next
  // question as a key of its own.
  if (charset_ == LineCharset::Utf8) {
    const std::optional<uint8_t> key = keyReader_.Take(byte);
    if (!key) return;
    byte = *key;
  }
  bool restOfEnter = lastReceivedCr_ && (byte == kLf || byte == kNul);
  lastReceivedCr_ = byte == kEnter;
  if (restOfEnter) return;
  StoreReceived(byte);
}

void ComPort::StoreReceived(uint8_t byte) {
  std::size_t next = Next(rxHead_, rx_.size());
  if (next == rxTail_) {
    rxOverflow_ = true;
    return;
  }
  rx_[rxHead_] = byte;
  rxHead_ = next;
}

bool ComPort::MaySend() {
  return !hungUp_ && !txStopped_ && (!ctsFlow_ || device_.ClearToSend());
}

void ComPort::Transmit() {
  // The system holds no more than a window either, so that a pause stops the output soon;
  // what it holds is asked again after each window. Where it takes everything at once there
  // is nothing to hold back.
  std::size_t written = 0;
  bool full = false;
  while (txTail_ != txHead_ && !full && MaySend()) {
    std::size_t allowed = Queued();
    if (!takenAtOnce_) {
      const std::size_t pending = device_.OutputPending();
      if (pending >= Window()) break;
      allowed = std::min(allowed, Window() - pending);
    }
    while (txTail_ != txHead_ && allowed > 0) {
      std::size_t end = txHead_ > txTail_ ? txHead_ : tx_.size();
      std::size_t count = std::min(end - txTail_, allowed);
      std::size_t taken = std::min(device_.Write(&tx_[txTail_], count), count);
      allowed -= taken;
      written += taken;
      txTail_ += taken;
      if (txTail_ == tx_.size()) txTail_ = 0;
      if (taken < count) {
        full = true;
        break;
      }
    }
  }
  // An empty queue starts again at its first slot, so the next text goes out in one piece,
  // and at its own size (the size is kept: growing again allocates nothing).
  if (txTail_ == txHead_) {
    txTail_ = txHead_ = 0;
    tx_.resize(txSize_);
  }
  if (written == 0 && !full) return;
  if (written > 0) lastTakenMs_ = clock_.MonotonicMs();
  txRefused_ = full;
  // Nothing held right after a write of more than any UART's buffer takes: the system sends
  // faster than the door writes (a pseudo-terminal, whose reader takes it at once, says so),
  // so there is no pace to keep. After a small write a serial port may also say nothing.
  if (written >= kAtOnceProof) takenAtOnce_ = device_.OutputPending() == 0;
  // A write the device refused in part may mean the far side has gone.
  if (full && !hungUp_ && device_.HungUp()) NoteHangUp();
}

// Once the far side has gone nothing can be delivered; dropping it here keeps every writer
// from waiting out its time per character before the watchdog can end the call.
void ComPort::NoteHangUp() {
  hungUp_ = true;
  txTail_ = txHead_;
}

void ComPort::SendByte(uint8_t byte) {
  if (!portOpen_) return;
  Pump();
  for (char lineByte : LineBytesOf(charset_, byte)) Queue(static_cast<uint8_t>(lineByte));
  Transmit();
}

// Into the transmit queue, waiting for room a while when it is full; a byte that finds no
// room then is dropped.
void ComPort::Queue(uint8_t byte) {
  if (hungUp_) return;
  int64_t deadline = Next(txHead_, tx_.size()) == txTail_ ? clock_.MonotonicMs() + kTxFullWaitMs : 0;
  while (Next(txHead_, tx_.size()) == txTail_) {
    if (hungUp_) return;
    if (clock_.MonotonicMs() >= deadline) {
      txTimeout_ = true;
      return;
    }
    WaitForOutput(deadline);
    Pump();
  }
  tx_[txHead_] = byte;
  txHead_ = Next(txHead_, tx_.size());
}

void ComPort::QueueText(std::string_view text) {
  if (charset_ == LineCharset::Cp437) {
    QueueLineBytes(text);
    return;
  }
  lineBytes_.clear();
  AppendLineBytes(charset_, text, lineBytes_);
  QueueLineBytes(lineBytes_);
}

void ComPort::QueueLineBytes(std::string_view bytes) {
  while (!bytes.empty() && !hungUp_) {
    // Straight into the free run of slots; byte by byte, with its wait, once the queue is full.
    const std::size_t free = txTail_ > txHead_ ? txTail_ - txHead_ - 1 : tx_.size() - txHead_ - (txTail_ == 0 ? 1 : 0);
    if (free == 0) {
      Queue(static_cast<uint8_t>(bytes.front()));
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t n = std::min(free, bytes.size());
    std::copy_n(bytes.data(), n, reinterpret_cast<char*>(&tx_[txHead_]));
    txHead_ += n;
    if (txHead_ == tx_.size()) txHead_ = 0;
    bytes.remove_prefix(n);
  }
}

std::size_t ComPort::Window() const {
  // Ten bits a byte on the line.
  const std::size_t window = std::max<std::size_t>(kSmallestWindow, std::size_t{lineSpeed_} * kWindowMs / 10000);
  return std::min(window, txSize_ - 1);
}

std::size_t ComPort::Queued() const { return txHead_ >= txTail_ ? txHead_ - txTail_ : tx_.size() - txTail_ + txHead_; }

std::size_t ComPort::RoomAtOnce(std::size_t wanted) {
  const std::size_t queued = Queued();
  const std::size_t free = tx_.size() - 1 - queued;
  if (wanted <= free || queued + wanted > kLargestAtOnce || !portOpen_ || txRefused_ || !MaySend()) return free;
  // A held line, or one whose system refused the last write in part, keeps the queue at its
  // own size, so that the full queue's wait and drop hold for it as ever; otherwise the queue
  // grows, its bytes first moved to its start so that they leave in one write.
  if (txTail_ != 0) {
    std::rotate(tx_.begin(), tx_.begin() + static_cast<std::ptrdiff_t>(txTail_), tx_.end());
    txTail_ = 0;
    txHead_ = queued;
  }
  tx_.resize(queued + wanted + 1);
  return wanted;
}

std::size_t ComPort::WaitForWindow(int seconds) {
  const std::size_t window = Window();
  const int64_t deadline = clock_.MonotonicMs() + static_cast<int64_t>(std::max(seconds, 0)) * 1000;
  for (;;) {
    Pump();
    if (!portOpen_ || hungUp_) return window;
    const std::size_t onTheWay = Queued() + device_.OutputPending();
    if (onTheWay < window) return window - onTheWay;
    // A held line: after the wait the piece is queued anyway.
    if (clock_.MonotonicMs() >= deadline) return window;
    // Half the window gone makes a piece worth sending.
    WaitForOutput(deadline, window / 2);
  }
}

void ComPort::SendText(std::string_view text, int waitSeconds, const std::function<void(std::string_view)>& handedOn) {
  while (!text.empty()) {
    // Texts collect up to a window before they go; where the system takes everything at once
    // they collect until the port's next operation or wait, however many the screen has.
    std::size_t room = 0;
    if (takenAtOnce_) {
      room = RoomAtOnce(LineSize(charset_, text));
    } else if (Queued() < Window()) {
      room = Window() - Queued();
    }
    if (room == 0 || !portOpen_ || hungUp_) room = WaitForWindow(waitSeconds);
    // The room is the line's bytes; the piece, handed on as the door wrote it, fills it.
    const std::string_view piece = text.substr(0, BytesWithin(charset_, text, room));
    if (portOpen_) QueueText(piece);
    handedOn(piece);
    text.remove_prefix(piece.size());
  }
}

bool ComPort::OutputHeld() { return portOpen_ && !hungUp_ && (!MaySend() || txRefused_); }

bool ComPort::OfferText(std::string_view text) {
  if (!portOpen_ || hungUp_) return true;  // nobody to deliver to, as for SendText
  if (LineSize(charset_, text) > tx_.size() - 1 - Queued()) {
    txTimeout_ = true;
    return false;
  }
  QueueText(text);
  return true;
}

void ComPort::Flush() {
  if (portOpen_) Transmit();
}

bool ComPort::TakeByte(uint8_t& byte) {
  Pump();
  if (rxTail_ == rxHead_) {
    byte = 0;
    return false;
  }
  byte = rx_[rxTail_];
  rxTail_ = Next(rxTail_, rx_.size());
  return true;
}

bool ComPort::InputWaiting() {
  Pump();
  return rxHead_ != rxTail_;
}

void ComPort::PutBack(std::string_view bytes) {
  std::string keys;
  for (char c : bytes) {
    std::optional<uint8_t> key = static_cast<uint8_t>(c);
    if (charset_ == LineCharset::Utf8) key = keyReader_.Take(static_cast<uint8_t>(c));
    if (key) keys.push_back(static_cast<char>(*key));
  }
  // From the last to the first, each in front of the one before, while there is room.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    const std::size_t before = rxTail_ == 0 ? rx_.size() - 1 : rxTail_ - 1;
    if (before == rxHead_) {
      rxOverflow_ = true;
      return;
    }
    rxTail_ = before;
    rx_[rxTail_] = static_cast<uint8_t>(*it);
  }
}

// Bytes already at the device arrived before the local key, so they go into the queue first.
void ComPort::InjectByte(uint8_t byte) {
  Pump();
  StoreReceived(byte);
}

bool ComPort::CarrierPresent() {
  if (!portOpen_) return false;
  Pump();
  return !hungUp_ && device_.CarrierDetect();
}

void ComPort::PurgeInput() {
  int pause = static_cast<int>(10000 / (portSpeed_ == 0 ? kMinSpeed : portSpeed_));
  if (pause == 0) pause = 3;
  // A line that never falls quiet (noise, a modem stuck sending) would keep the door here
  // for good, and a burst that filled the queue for many seconds: past the longest purge,
  // what is queued goes at once and the door moves on.
  const int64_t deadline = clock_.MonotonicMs() + kLongestPurgeMs;
  Pause(pause);
  uint8_t byte;
  while (TakeByte(byte)) {
    if (clock_.MonotonicMs() >= deadline) {
      rxTail_ = rxHead_;
      return;
    }
    Pause(pause);
  }
}

void ComPort::DrainOutput(int seconds) {
  int64_t deadline = clock_.MonotonicMs() + static_cast<int64_t>(std::max(seconds, 0)) * 1000;
  for (;;) {
    // Where the system takes everything at once, what it was given has gone: only the queue
    // can hold anything back.
    if (portOpen_ && takenAtOnce_ && txTail_ == txHead_) return;
    Pump();
    if (!portOpen_ || hungUp_) return;
    if (txTail_ == txHead_ && (takenAtOnce_ || device_.OutputPending() == 0)) return;
    if (clock_.MonotonicMs() >= deadline) return;
    WaitForOutput(deadline);
  }
}

void ComPort::CatchUp(int seconds) {
  // A held line, or one whose system refused part of a write, is behind however it sends.
  if (portOpen_ && takenAtOnce_ && !txRefused_ && MaySend()) return;
  DrainOutput(seconds);
}

// One wait for whatever holds the output back; every kind also wakes for the caller's bytes,
// which may be the XON that lets it go on, or a hang-up. With only the system's buffer left
// the wait lasts about until the line has sent it down to pendingTarget bytes.
ComPort::OutputWake ComPort::WakeFor(std::size_t pendingTarget) {
  const bool queueEmpty = txTail_ == txHead_;
  const bool held = !queueEmpty && (txStopped_ || (ctsFlow_ && !device_.ClearToSend()));
  const std::size_t pending = held ? 0 : device_.OutputPending();
  if (queueEmpty || (!held && pending >= Window())) {
    // The system holds all it may: about the time the line needs to send it down to the
    // target.
    const std::size_t target = queueEmpty ? pendingTarget : Window() / 2;
    const std::size_t toSend = pending > target ? pending - target : 1;
    constexpr int64_t kBitsPerByte = 10;
    return {0, std::max<int64_t>(1, static_cast<int64_t>(toSend) * kBitsPerByte * 1000 /
                                        std::max(lineSpeed_, kMinSpeed))};
  }
  if (txStopped_) return {0, -1};  // only the caller's XON ends this
  if (held) return {0, kCtsLookMs};
  return {kWaitLineOutput, -1};  // the device took less than offered: room comes with the line
}

ComPort::OutputWake ComPort::WakeForQueuedOutput() {
  if (!portOpen_ || hungUp_ || txTail_ == txHead_) return {};
  return WakeFor(0);
}

void ComPort::WaitForOutput(int64_t deadlineMs, std::size_t pendingTarget) {
  int64_t remaining = std::min<int64_t>(deadlineMs - clock_.MonotonicMs(), kLongestWaitMs);
  if (remaining <= 0) return;
  // First: drawing the sysop's screen may send what was held for the line.
  if (beforeWait_) beforeWait_();
  const OutputWake wake = WakeFor(pendingTarget);
  if (wake.withinMs >= 0) remaining = std::min(wake.withinMs, remaining);
  waiter_.Wait(kWaitLineInput | wake.what, static_cast<int>(remaining));
}

// A pause that still takes in what the caller sends meanwhile.
void ComPort::Pause(int ms) {
  int64_t deadline = clock_.MonotonicMs() + ms;
  for (;;) {
    Pump();
    int64_t remaining = deadline - clock_.MonotonicMs();
    // Nothing more will come from a line that has gone, and its poll would wake at once.
    if (remaining <= 0 || hungUp_) return;
    if (beforeWait_) beforeWait_();
    waiter_.Wait(kWaitLineInput, static_cast<int>(remaining));
  }
}

}  // namespace kestrine::terminal
