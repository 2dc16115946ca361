// Why a lookup found no assistant, as facts rather than words: which file or
// directory was at fault and how, and what became of each wine session tried.
// The words the player reads are made from these by the session.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaloom::assist {

// What was wrong with a file or directory the link would have used.
enum class Flaw {
  kMissing,           // nothing is there
  kNotAbsolute,       // the path is relative
  kSymlink,           // a symbolic link where the file itself must be
  kNotRegularFile,    // a directory, a device, … where a program must be
  kNotDirectory,      // where a directory must be
  kNotSocket,         // where the assistant's socket must be
  kOtherOwner,        // it belongs to another user (not root, not the player)
  kWritableByOthers,  // its group or other users may write it
  kOpenToOthers,      // a private directory that other users may enter
  kNotWineserver,     // a lock holder that is no wineserver program
  kNotServed,         // a socket that nothing accepts on (error: why)
  kServedByOther,     // a socket another user's program serves
  kUnreadable,        // it could not be looked at (error: errno)
};

struct PlaceFault {
  std::string path;  // the file the link would have used
  // The file or directory at fault: path itself, or a directory above it.
  std::string at;
  Flaw flaw = Flaw::kMissing;
  int error = 0;  // errno, for kUnreadable and kNotServed
  bool operator==(const PlaceFault&) const = default;
};

// What became of one running wine session the lookup looked at.
enum class SessionFault {
  kNoWindow,         // the relay ran in it and found no assistant's window
  kNoLoader,         // there is no wine program to run the relay with
  kLoaderUntrusted,  // its wine program may have been put there by someone else
  kServerUntrusted,  // the lock holder is no wineserver of the player's or root's
  kServerStopped,    // its wineserver is stopped: a relay would wait for ever
  kPrefixUnknown,    // the prefix it serves could not be told
  kRelayNotStarted,  // the relay could not start in it (ended at once, or no exec)
  kRelayNoAnswer,    // the relay started but did not answer within its bound
  kEnded,            // it ended while it was tried
  kCancelled,        // the window closed first
};

struct SessionTried {
  std::string prefix;  // empty when it could not be told
  SessionFault fault = SessionFault::kNoWindow;
  std::optional<PlaceFault> place;  // for the loader or the server at fault
  // For kRelayNotStarted: 32 or 64, the kind of Windows program the relay
  // is and the prefix runs; 0 where it could not be told.
  int relay_bits = 0;
  int prefix_bits = 0;
  bool operator==(const SessionTried&) const = default;
};

struct Refusal {
  // How far the way through the wine sessions went.
  enum class Wine {
    kNotTried,        // no such way on this system, or not looked at
    kRelayMissing,    // tessaloom_relay.exe is not where the program keeps it
    kRelayUntrusted,  // it is there, but may have been put there by someone else
    kNoSession,       // no wine session is running
    kNotInSessions,   // sessions were tried; none had the assistant (see sessions)
  };

  // The assistant's socket, when something is in its place that is not used
  // (absent: nothing was there, the ordinary case without a local assistant).
  std::optional<PlaceFault> socket;
  Wine wine = Wine::kNotTried;
  std::optional<PlaceFault> relay;  // for kRelayMissing and kRelayUntrusted
  std::vector<SessionTried> sessions;

  bool empty() const { return !socket && wine == Wine::kNotTried; }
  bool operator==(const Refusal&) const = default;
};

}  // namespace tessaloom::assist
