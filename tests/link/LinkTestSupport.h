#pragma once
// Shared by the link tests: a prompter that records what a run or the link showed.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/Seams.h"

namespace linktest {

// The user in front of the message boxes: notes each text, runs the test's hook, closes the box.
class RecordingPrompter : public vlink::IPrompter {
 public:
  void Message(const std::string& utf8) override {
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_messages.push_back(utf8);
      hook = onMessage;
    }
    if (hook) hook(utf8);
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
  }
  std::function<void(const std::string&)> onMessage;  // set before the run starts

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_messages;
};

}  // namespace linktest
