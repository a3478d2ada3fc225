// A simulated USB device at the libusb 0.1 call boundary. Linked into test binaries instead of
// -lusb: it defines the library's functions that the link calls, with the library's own structs
// (usb.h), over a small model of busses, devices and open handles that the tests drive through
// tests/sim/UsbSim.h.
#include "tests/sim/UsbSim.h"

#include <usb.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

// Handles are plain heap objects. dev is the device's index in State::devices, and claimed says
// whether interface 0 is held through this handle.
struct usb_dev_handle {
  int dev;
  bool claimed;
};

// The list head the library exports. LinkBusses rebuilds it and Reset clears it.
struct usb_bus* usb_busses = nullptr;

namespace usbsim {
namespace {

// Data hands over bytes, Error fails with -EIO, Unplug detaches and fails, and DataThenUnplug
// hands over bytes and then detaches.
enum class ReadKind { Data, Error, Unplug, DataThenUnplug };
struct ReadStep {
  ReadKind kind;
  std::string bytes;
};

// Queued read steps are used up front first, one per bulk read. writeIndex counts every write
// attempt, including failed ones, and failWrites and unplugAfterWrites are keyed by that count.
struct Device {
  DeviceSpec spec;
  bool attached = true;
  std::unique_ptr<struct usb_device> node;  // what the bus lists hand out
  std::deque<ReadStep> reads;
  std::set<int> failWrites;
  std::set<int> unplugAfterWrites;
  std::vector<std::string> written;
  int writeIndex = 0;
  int opens = 0;
  int readCalls = 0;
};

// One mutex guards all of it, both for the test's calls and for the library calls. readable wakes
// bulk reads blocked waiting for a queued step or an unplug.
struct State {
  std::mutex mutex;
  std::condition_variable readable;
  std::vector<std::unique_ptr<struct usb_bus>> busses;
  std::vector<std::unique_ptr<Device>> devices;
  std::set<usb_dev_handle*> handles;
  std::vector<std::string> faults;
  int initCount = 0;
  int findDevicesCount = 0;
  int readWaitMs = 50;
  std::string lastError;
};

// A function-local static, built on first use and kept across Reset.
State& S() {
  static State state;
  return state;
}

void Fault(State& s, const std::string& what) { s.faults.push_back(what); }

// The bus list as usb_find_busses builds it: every bus created so far, in order.
void LinkBusses(State& s) {
  struct usb_bus* prev = nullptr;
  for (auto& bus : s.busses) {
    bus->prev = prev;
    bus->next = nullptr;
    if (prev != nullptr) prev->next = bus.get();
    prev = bus.get();
  }
  usb_busses = s.busses.empty() ? nullptr : s.busses.front().get();
}

// Each bus's device list as usb_find_devices builds it: the attached devices, in order added.
void LinkDevices(State& s) {
  // Every list is rebuilt from scratch, so a device unplugged since the last call drops out of its
  // bus's list. Its own links are cleared even when it is skipped. For example, with devices 0 and
  // 1 on bus 0 and device 1 detached, bus 0 lists only device 0, and device 0's next is null.
  for (auto& bus : s.busses) bus->devices = nullptr;
  std::vector<struct usb_device*> tails(s.busses.size(), nullptr);
  for (auto& d : s.devices) {
    struct usb_device* node = d->node.get();
    node->next = node->prev = nullptr;
    if (!d->attached) continue;
    // AddDevice creates every bus up to spec.bus, so this index is always in range.
    size_t b = static_cast<size_t>(d->spec.bus);
    struct usb_bus* bus = s.busses[b].get();
    node->bus = bus;
    if (tails[b] == nullptr) {
      bus->devices = node;
    } else {
      tails[b]->next = node;
      node->prev = tails[b];
    }
    tails[b] = node;
  }
}

Device* DeviceOf(State& s, usb_dev_handle* h, const char* call) {
  // A stale handle is looked up in the set, never dereferenced first, so a closed handle is
  // recorded as a fault instead of being read after it was freed.
  if (h == nullptr || s.handles.count(h) == 0) {
    Fault(s, std::string(call) + " on a handle that is not open");
    return nullptr;
  }
  return s.devices[static_cast<size_t>(h->dev)].get();
}

Device& Dev(State& s, int dev) { return *s.devices.at(static_cast<size_t>(dev)); }

}  // namespace

void Reset() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Handles the link never closed are freed here, so nothing leaks from one test to the next.
  for (usb_dev_handle* h : s.handles) delete h;
  s.handles.clear();
  s.devices.clear();
  s.busses.clear();
  s.faults.clear();
  s.initCount = 0;
  s.findDevicesCount = 0;
  s.readWaitMs = 50;
  s.lastError.clear();
  usb_busses = nullptr;
}

int AddDevice(const DeviceSpec& spec) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Buses are filled up to the requested index: bus = 2 on an empty model creates three buses
  // named "001", "002" and "003".
  while (s.busses.size() <= static_cast<size_t>(spec.bus)) {
    auto bus = std::make_unique<struct usb_bus>();
    std::memset(bus.get(), 0, sizeof(struct usb_bus));
    std::snprintf(bus->dirname, sizeof bus->dirname, "%03zu", s.busses.size() + 1);
    s.busses.push_back(std::move(bus));
  }
  auto d = std::make_unique<Device>();
  d->spec = spec;
  d->node = std::make_unique<struct usb_device>();
  std::memset(d->node.get(), 0, sizeof(struct usb_device));
  d->node->descriptor.idVendor = spec.vendor;
  d->node->descriptor.idProduct = spec.product;
  std::snprintf(d->node->filename, sizeof d->node->filename, "%03zu", s.devices.size() + 1);
  s.devices.push_back(std::move(d));
  // The device number is its index, which DeviceOf and Dev use to find it again.
  return static_cast<int>(s.devices.size()) - 1;
}

void Unplug(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).attached = false;
  // The wake-up lets a blocked read return -ENODEV at once instead of waiting out readWaitMs. The
  // device stays in the bus lists until the next usb_find_devices.
  s.readable.notify_all();
}

void Plug(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // No wake-up is needed here: the device shows up in the lists only after the next
  // usb_find_devices.
  Dev(s, dev).attached = true;
}

void SetClaimable(int dev, bool claimable) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).spec.claimable = claimable;
}

void QueueRead(int dev, const std::string& bytes) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).reads.push_back({ReadKind::Data, bytes});
  s.readable.notify_all();
}

void QueueReadError(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).reads.push_back({ReadKind::Error, {}});
  s.readable.notify_all();
}

void QueueReadUnplug(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).reads.push_back({ReadKind::Unplug, {}});
  s.readable.notify_all();
}

void QueueReadThenUnplug(int dev, const std::string& bytes) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).reads.push_back({ReadKind::DataThenUnplug, bytes});
  s.readable.notify_all();
}

void SetReadWaitMs(int ms) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.readWaitMs = ms;
}

void FailWriteAt(int dev, int index) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).failWrites.insert(index);
}

void UnplugAfterWrite(int dev, int index) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Dev(s, dev).unplugAfterWrites.insert(index);
}

int InitCount() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.initCount;
}

int OpenHandles() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int>(s.handles.size());
}

int OpenCount(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Dev(s, dev).opens;
}

int ReadCount(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Dev(s, dev).readCalls;
}

std::vector<std::string> Written(int dev) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Dev(s, dev).written;
}

int FindDevicesCount() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.findDevicesCount;
}

std::vector<std::string> Faults() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.faults;
}

std::vector<std::string> TakeFaults() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> faults;
  faults.swap(s.faults);
  return faults;
}

}  // namespace usbsim

using usbsim::S;

extern "C" {

void usb_init(void) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.initCount;
}

int usb_find_busses(void) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The misuse is only recorded, and the lists are still built.
  if (s.initCount == 0) usbsim::Fault(s, "usb_find_busses before usb_init");
  usbsim::LinkBusses(s);
  return 0;
}

int usb_find_devices(void) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.initCount == 0) usbsim::Fault(s, "usb_find_devices before usb_init");
  ++s.findDevicesCount;
  usbsim::LinkDevices(s);
  return 0;
}

struct usb_bus* usb_get_busses(void) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return usb_busses;
}

usb_dev_handle* usb_open(struct usb_device* dev) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Devices are matched by the node pointer the lists handed out. A detached device fails like a
  // real missing device with a message for usb_strerror, while an unknown pointer is a fault.
  for (size_t i = 0; i < s.devices.size(); ++i) {
    if (s.devices[i]->node.get() != dev) continue;
    if (!s.devices[i]->attached) {
      s.lastError = "could not open the device: no such device";
      return nullptr;
    }
    auto* h = new usb_dev_handle{static_cast<int>(i), false};
    s.handles.insert(h);
    ++s.devices[i]->opens;
    return h;
  }
  usbsim::Fault(s, "usb_open of a device not in the lists");
  return nullptr;
}

int usb_close(usb_dev_handle* h) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (usbsim::DeviceOf(s, h, "usb_close") == nullptr) return -EINVAL;
  // Closing does not check for a claimed interface; the handle is simply forgotten.
  s.handles.erase(h);
  delete h;
  return 0;
}

int usb_claim_interface(usb_dev_handle* h, int interface) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  usbsim::Device* d = usbsim::DeviceOf(s, h, "usb_claim_interface");
  if (d == nullptr) return -EINVAL;
  if (interface != 0) usbsim::Fault(s, "claim of an interface other than 0");
  // Detachment is checked before claimability, so a pulled device gives -ENODEV even when it is
  // set unclaimable.
  if (!d->attached) return -ENODEV;
  if (!d->spec.claimable) {
    s.lastError = "could not claim interface 0: Device or resource busy";
    return -EBUSY;
  }
  h->claimed = true;
  return 0;
}

int usb_release_interface(usb_dev_handle* h, int interface) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  usbsim::Device* d = usbsim::DeviceOf(s, h, "usb_release_interface");
  if (d == nullptr) return -EINVAL;
  if (interface != 0) usbsim::Fault(s, "release of an interface other than 0");
  if (!h->claimed) usbsim::Fault(s, "release of an interface not claimed");
  // The claim is dropped even on a detached device, which still reports -ENODEV.
  h->claimed = false;
  return d->attached ? 0 : -ENODEV;
}

int usb_bulk_read(usb_dev_handle* h, int ep, char* bytes, int size, int timeout) {
  auto& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  usbsim::Device* d = usbsim::DeviceOf(s, h, "usb_bulk_read");
  if (d == nullptr) return -EINVAL;
  ++d->readCalls;
  if (!h->claimed) usbsim::Fault(s, "bulk read without the interface claimed");
  if (size != 64 || timeout != 5000) usbsim::Fault(s, "bulk read not of 64 bytes / 5000 ms");
  if (ep != d->spec.inEp) {
    usbsim::Fault(s, "bulk read from endpoint " + std::to_string(ep));
    return -EINVAL;
  }
  // The wait uses the model's readWaitMs, not the timeout argument, so tests need not wait the
  // full 5000 ms.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.readWaitMs);
  s.readable.wait_until(lock, deadline, [d] { return !d->reads.empty() || !d->attached; });
  // Unplugging wins over queued data: a detached device fails the read even with steps still
  // queued.
  if (!d->attached) return -ENODEV;
  if (d->reads.empty()) return -ETIMEDOUT;
  usbsim::ReadStep step = d->reads.front();
  d->reads.pop_front();
  switch (step.kind) {
    case usbsim::ReadKind::Data:
    case usbsim::ReadKind::DataThenUnplug: {
      if (step.kind == usbsim::ReadKind::DataThenUnplug) d->attached = false;
      // Longer queued bytes are cut to size. For 70 bytes and size 64, 64 come back and the other
      // 6 are lost.
      int n = static_cast<int>(std::min<size_t>(step.bytes.size(), static_cast<size_t>(size)));
      std::memcpy(bytes, step.bytes.data(), static_cast<size_t>(n));
      return n;
    }
    case usbsim::ReadKind::Error:
      // The Error step only fails this one read; the device stays attached.
      return -EIO;
    case usbsim::ReadKind::Unplug:
      d->attached = false;
      return -ENODEV;
  }
  return -EIO;
}

int usb_bulk_write(usb_dev_handle* h, int ep, const char* bytes, int size, int timeout) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  usbsim::Device* d = usbsim::DeviceOf(s, h, "usb_bulk_write");
  if (d == nullptr) return -EINVAL;
  if (!h->claimed) usbsim::Fault(s, "bulk write without the interface claimed");
  if (size != 64 || timeout != 5000) usbsim::Fault(s, "bulk write not of 64 bytes / 5000 ms");
  if (ep != d->spec.outEp) {
    usbsim::Fault(s, "bulk write to endpoint " + std::to_string(ep));
    return -EINVAL;
  }
  if (!d->attached) return -ENODEV;
  // The index advances even for a failed write. FailWriteAt(dev, 1) fails the second write, and a
  // retry of it is then index 2.
  int index = d->writeIndex++;
  if (d->failWrites.count(index) != 0) return -ETIMEDOUT;
  // The packet is stored as all size bytes passed, padding included, for Written to compare.
  d->written.emplace_back(bytes, static_cast<size_t>(size));
  // The device detaches only after the write is recorded, so this write still reports success.
  if (d->unplugAfterWrites.count(index) != 0) d->attached = false;
  return size;
}

char* usb_strerror(void) {
  auto& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  static char text[128];
  // The text lives in a static buffer that the next call overwrites.
  std::snprintf(text, sizeof text, "%s", s.lastError.empty() ? "no error" : s.lastError.c_str());
  return text;
}

}  // extern "C"
