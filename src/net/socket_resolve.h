#pragma once
// Turning the texts of a socket's properties into numbers. Every failure
// throws ESocketException with the message the socket passes on to its owner.
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace kesto {

// A protocol number: a leading digit means a decimal number, anything else is
// looked up in the protocol database.
int WSocketResolveProto(const std::string& proto);

// A port in network byte order: a decimal number, or a service name looked up
// for the protocol `proto` ("tcp", "udp").
std::uint16_t WSocketResolvePort(const std::string& port, const std::string& proto);

// An IPv4 address in network byte order: dotted text is parsed as it stands,
// anything else is a host name looked up (blocking) in the resolver.
in_addr_t WSocketResolveHost(const std::string& host);

// True for text made only of digits and dots (the form parsed without lookup).
bool IsDottedText(const std::string& text);

// Parses dotted IPv4 text the way the classic inet_addr does (short forms such
// as "127.1" included); false when it does not parse.
bool ParseDotted(const std::string& text, in_addr_t& address);

std::string DottedText(in_addr_t address);

}  // namespace kesto
