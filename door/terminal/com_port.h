#pragma once
// The serial port driver: the door's receive and transmit queues over a LineDevice, XON/XOFF
// from the caller, clear-to-send, carrier. Where the PC drove the UART from its interrupt,
// every operation here first moves what it can between the device and the queues (Pump).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "door/terminal/line_charset.h"
#include "door/terminal/line_device.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

// The speed the port keeps for its pauses: the given speed held to 110..57600.
unsigned ClampPortSpeed(unsigned speed);
// The speed the line really runs at for a clamped port speed: a speed below 19200 that is not
// one of the classic rates runs at 9600; from 19200 up the rate is 115200 / (115200 / speed).
unsigned LineSpeedFor(unsigned portSpeed);

// The caller's side may hold the output (XOFF, or clear-to-send low), or take none of it (a
// full buffer behind a stalled connection), this long without a break; after that the line
// counts as gone, as if the carrier had dropped, so that a caller who never sends XON, or
// never reads, cannot keep the node, and the lock, for ever.
inline constexpr int64_t kLongestHoldMs = 4 * 60 * 1000;

// What held the output when the port let the line go.
enum class LineHold {
  FlowControl,  // XOFF, or clear-to-send low, all the time
  TookNothing,  // the system took no byte offered, whatever else held it meanwhile
};

// The longest a drain of the output waits: for a whole screen on a slow line (4 KB takes about
// 17 s at 2400 bit/s), and for the rest of a short text.
inline constexpr int kScreenDrainSeconds = 20;
inline constexpr int kTextDrainSeconds = 6;

class ComPort {
 public:
  ComPort(LineDevice& device, Clock& clock, Waiter& waiter);

  void ResetPortDefaults();
  // Queues of these sizes (a size of 0 or less takes the default); a port open is closed.
  void AllocateQueues(int rxSize, int txSize);
  // The line is always 8 data bits, no parity, 1 stop bit: the only form the door asks for
  // and the only one the device offers.
  [[nodiscard]] bool OpenPort(int comNumber, unsigned speed);
  // Closes the device, which keeps DTR as it is, so that the BBS decides about the call.
  void ClosePort();

  void SendByte(uint8_t byte);
  // Sends text as the line takes it, a piece at a time: the queue here and the system each
  // hold no more than a window of about 100 ms of the line's time, so that an XOFF or
  // clear-to-send low stops the output promptly at any speed. The queue goes to the system
  // when it holds a window, and at every other operation of the port (each wait for a key
  // among them) and at Flush; small texts thus leave together. Where the system takes
  // everything at once (a pseudo-terminal), there is no window: the queue grows to hold the
  // texts until then, so that a screen leaves in one write. A piece waits up to
  // waitSeconds for room and then is queued anyway, where a full queue drops bytes as
  // SendByte does. handedOn is told each piece once it has been queued.
  void SendText(std::string_view text, int waitSeconds, const std::function<void(std::string_view)>& handedOn);
  // Output stands still: the caller's side holds it, or the system refused the last write.
  bool OutputHeld();
  // The whole text into the queue at once when there is room for all of it, waiting for
  // nothing; one that finds no room is dropped whole, so that the caller never gets a piece
  // of a sequence. False when it was dropped.
  bool OfferText(std::string_view text);
  // The window: the most bytes SendText keeps on their way.
  std::size_t Window() const;
  [[nodiscard]] bool TakeByte(uint8_t& byte);  // false when the receive queue is empty
  bool InputWaiting();
  void InjectByte(uint8_t byte);
  bool CarrierPresent();
  // Throws away what the caller has typed ahead: one pause of a character's time, and one
  // after each byte taken, until a pause brings nothing more; never longer than a second.
  void PurgeInput();
  // Waits until the system has sent what the door gave it, or for the seconds at most.
  void DrainOutput(int seconds);
  // Lets a line that is behind the door catch up before a screen goes on: as DrainOutput,
  // except that a line that takes everything at once is never behind, so what is queued
  // stays for the port's next write and the screen leaves in one (every wait sends it first).
  void CatchUp(int seconds);

  // The line's character set: what is sent is turned into it on its way into the transmit
  // queue (so the queue, the window and the waits count the line's own bytes), and what the
  // caller types is read back from it to code page 437. Code page 437 until set.
  void SetCharset(LineCharset charset) { charset_ = charset; }
  LineCharset charset() const { return charset_; }
  // Bytes taken from the receive queue go back to its front, in order, read as the line's
  // character set now says: for what was taken before that set was known.
  void PutBack(std::string_view bytes);

  // Moves bytes between the device and the queues without waiting.
  void Pump();
  // What a wait for the caller's keys must also wake for so that output queued here never
  // stands still while the line could take it: the sources to add, and the longest the wait
  // may last (negative: nothing to wake for, as nothing is queued, the caller's XOFF holds
  // it, or the line is gone).
  struct OutputWake {
    unsigned what = 0;
    int64_t withinMs = -1;
  };
  OutputWake WakeForQueuedOutput();
  // A byte the door has already read from the line waits in the receive queue (no read of
  // the device: for a wait that must not sleep while one is there).
  bool ReceivedQueued() const { return rxHead_ != rxTail_; }
  // Hands the queue to the system now, without waiting: done before anything waits.
  void Flush();
  // Run before the port's own waits (for the line to take output, or a pause).
  void SetBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  bool portOpen() const { return portOpen_; }
  unsigned portSpeed() const { return portSpeed_; }
  unsigned lineSpeed() const { return lineSpeed_; }
  // The far side has gone: nothing is sent any more and the carrier reads as lost.
  bool hungUp() const { return hungUp_; }
  // The line went because the caller's side held it, or took nothing, for kLongestHoldMs;
  // heldBy says which.
  bool heldTooLong() const { return heldTooLong_; }
  LineHold heldBy() const { return heldBy_; }
  // The caller's side holds the output now: XOFF, or clear-to-send low while something waits.
  bool HeldByFlowControl();
  bool txStopped() const { return txStopped_; }
  bool rxOverflow() const { return rxOverflow_; }
  bool txTimeout() const { return txTimeout_; }
  bool ctsFlow() const { return ctsFlow_; }
  void SetCtsFlow(bool on) { ctsFlow_ = on; }
  LineDevice& device() { return device_; }

 private:
  LineDevice& device_;
  std::function<void()> beforeWait_;
  Clock& clock_;
  Waiter& waiter_;
  bool portOpen_ = false;
  unsigned portSpeed_ = 0;
  unsigned lineSpeed_ = 0;
  bool xonXoffOutput_ = true;
  bool ctsFlow_ = false;
  bool txStopped_ = false;
  bool rxOverflow_ = false;
  bool txTimeout_ = false;
  bool hungUp_ = false;
  bool heldTooLong_ = false;
  LineHold heldBy_ = LineHold::FlowControl;
  int64_t heldSinceMs_ = -1;  // when the present XOFF or clear-to-send hold began; -1 while output may flow
  // Since when output has waited and the system has taken none of it (a hold included); -1
  // while nothing waits.
  int64_t stalledSinceMs_ = -1;
  int64_t lastTakenMs_ = -1;  // when the system last took a byte
  bool lastReceivedCr_ = false;  // a LF or NUL right after it is the rest of that Enter
  LineCharset charset_ = LineCharset::Cp437;
  Utf8KeyReader keyReader_;  // the caller's UTF-8 character in progress
  std::string lineBytes_;    // a text in the line's character set, on its way to the queue
  bool takenAtOnce_ = false;     // the system held nothing right after the last write
  bool txRefused_ = false;       // the system took less than the last write offered
  std::vector<uint8_t> rx_, tx_;
  std::size_t txSize_ = 0;  // the transmit queue's own size; it only grows where output is taken at once
  std::size_t rxHead_ = 0, rxTail_ = 0, txHead_ = 0, txTail_ = 0;

  void Receive(uint8_t byte);
  void StoreReceived(uint8_t byte);
  void Transmit();
  bool MaySend();
  void NoteHangUp();
  void NoteHold();
  // What a wait for output to move wakes for; pendingTarget is what the system may still
  // hold when nothing is queued here.
  OutputWake WakeFor(std::size_t pendingTarget);
  void WaitForOutput(int64_t deadlineMs, std::size_t pendingTarget = 0);
  std::size_t Queued() const;
  // Room for wanted more bytes where the system takes everything at once, the queue grown
  // for them when the line may send.
  std::size_t RoomAtOnce(std::size_t wanted);
  // Room for the next piece in the window, waiting for it up to the time.
  std::size_t WaitForWindow(int seconds);
  void Queue(uint8_t byte);
  // The door's bytes, in the line's character set.
  void QueueText(std::string_view text);
  // Bytes already in the line's character set.
  void QueueLineBytes(std::string_view bytes);
  void Pause(int ms);
};

}  // namespace kestrine::terminal
