// The compiled parts of Asio (with its TLS layer) and Beast, built once for the
// whole program: every other source sees only their declarations, since the
// platform library defines BOOST_ASIO_SEPARATE_COMPILATION and
// BOOST_BEAST_SEPARATE_COMPILATION for everything that links it.

#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
