#pragma once
// The serial port driver: the door's receive and transmit queues over a LineDevice, XON/XOFF
// from the caller, clear-to-send, carrier. Where the PC drove the UART from its interrupt,
// every operation here first moves what it can between the device and the queues (Pump).
#include <cstdint>
#include <vector>

#include "door/terminal/line_device.h"
#include "door/terminal/platform.h"

namespace kestrine::terminal {

class ComPort {
 public:
  ComPort(LineDevice& device, Clock& clock, Waiter& waiter);

  void ResetPortDefaults();
  void AllocateQueues(int rxSize, int txSize, int highWater, int xoffPoint, int lowWater);
  bool OpenPort(int comNumber, unsigned speed, char parity, int dataBits, int stopBits);
  void ClosePort(bool dropDtr);

  void SendByte(uint8_t byte);
  bool TakeByte(uint8_t& byte);  // false when the receive queue is empty
  bool InputWaiting();
  void InjectByte(uint8_t byte);
  bool CarrierPresent();
  void PurgeInput();
  void DrainOutput(int seconds);

  // Moves bytes between the device and the queues without waiting.
  void Pump();

  bool portOpen() const { return portOpen_; }
  unsigned portSpeed() const { return portSpeed_; }
  bool txStopped() const { return txStopped_; }
  bool rxOverflow() const { return rxOverflow_; }
  bool txTimeout() const { return txTimeout_; }
  bool ctsFlow() const { return ctsFlow_; }
  void SetCtsFlow(bool on) { ctsFlow_ = on; }
  LineDevice& device() { return device_; }

 private:
  LineDevice& device_;
  Clock& clock_;
  Waiter& waiter_;
  bool portOpen_ = false;
  unsigned portSpeed_ = 0;
  bool xonXoffOutput_ = true;
  bool ctsFlow_ = false;
  bool txStopped_ = false;
  bool rxOverflow_ = false;
  bool txTimeout_ = false;
  bool hungUp_ = false;
  std::vector<uint8_t> rx_, tx_;
  std::size_t rxHead_ = 0, rxTail_ = 0, txHead_ = 0, txTail_ = 0;
};

}  // namespace kestrine::terminal
