// How much of what a program wrote to a TCP socket the peer has not yet taken: the bytes
// still in the socket's send queue, sent or not, that the peer has not acknowledged.
#pragma once

namespace platform::io {

// The queued bytes, or -1 when the socket cannot tell (not a TCP socket, or closed).
long long QueuedSendBytes(int socket);

}  // namespace platform::io
