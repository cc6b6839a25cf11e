#pragma once
// The hang-up signals. BBS software tells a door that its caller has gone, or that the node is
// shutting down, with SIGHUP or SIGTERM (and, some seconds later, SIGKILL); both count as a
// lost carrier, and so do SIGINT and SIGQUIT, which a sysop's kill or a supervisor may send:
// every one of them ends the call saved. A signal can only leave a mark, so the state is process-wide by nature: one
// flag the handlers set, and a pipe they write to so that a wait polling it wakes at once.
namespace kestrine::terminal {

// Installs the handlers for SIGHUP, SIGTERM, SIGINT and SIGQUIT, ignores SIGPIPE, so a write
// to a line that has gone fails with EPIPE instead of ending the program, and ignores SIGTSTP,
// so that nothing can stop a call half-way with the lock held. Calling it again does no harm.
void InstallHangupSignals();

// True once one of the hang-up signals has arrived.
bool HangupSignalled();
// The first hang-up signal that arrived, or 0.
int HangupSignalNumber();

// The read end of the pipe the handlers write to, for a wait to poll; -1 before installing.
// It stays readable once signalled.
int HangupWakeFd();

// What a handler does, for tests and for code that learns of the hang-up another way.
void RaiseHangup();
// Forgets a hang-up (tests only: a real hang-up is for good).
void ResetHangup();

}  // namespace kestrine::terminal
