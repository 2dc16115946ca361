// The one place a window gets its way to the assistant from, without knowing
// the platform's transports: window messages on Windows; elsewhere the local
// socket, or the relay into a running wine session.
#pragma once

#include <memory>

namespace tessaloom::assist {

class Transport;

std::unique_ptr<Transport> make_platform_transport();

}  // namespace tessaloom::assist
