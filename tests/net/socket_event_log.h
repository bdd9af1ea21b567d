#pragma once
// What the TWSocket tests share: a log of a socket's events and the target
// of its next Connect.
#include <cstdint>
#include <string>
#include <vector>

#include "net/wsocket.h"

namespace kesto::test {

// Records every event of a socket as one line of text, in order.
struct EventLog {
  std::vector<std::string> events;
  int errors = 0;

  void Attach(TWSocket& socket) {
    socket.OnSessionConnected = [this](TWSocket*, int e) { Add("connected", e); };
    socket.OnSessionClosed = [this](TWSocket*, int e) { Add("closed", e); };
    socket.OnDnsLookupDone = [this](TWSocket*, int e) { Add("dns", e); };
    socket.OnDataSent = [this](TWSocket*, int e) { Add("sent", e); };
    socket.OnError = [this](TWSocket* s) {
      ++errors;
      events.push_back("error " + s->LastErrorMessage());
    };
  }
  void Add(const std::string& name, int error) { events.push_back(name + " " + std::to_string(error)); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event ? 1 : 0;
    return n;
  }
};

inline void Target(TWSocket& socket, const std::string& proto, std::uint16_t port,
                   const std::string& addr = "127.0.0.1") {
  socket.SetProto(proto);
  socket.SetAddr(addr);
  socket.SetPort(std::to_string(port));
}

}  // namespace kesto::test
