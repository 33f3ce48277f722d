// The logging program as a skipper runs it, against real peers on this machine: a pseudo-terminal
// standing in for the serial line, a TCP multiplexer and UDP broadcasts on loopback, gpsd fed by
// gpsfake, and a Signal K server. Each test reads what the logger publishes through the chart's own
// reader.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "link/KVTSharedMemory.h"
#include "link/ShipDataX.h"
#include "marks/SoundingStore.h"
#include "platform/SharedMemory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/IsolatedNames.h"

namespace velmara {
namespace {

using namespace std::chrono_literals;

std::string Sentence(const std::string& body) {
  unsigned char sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// A boat at 57º30'N 9º45'E steaming 60º at 5 knots over 42 m of water, with a gyro.
std::string Instruments(const std::string& latitude = "5730.000") {
  return Sentence("GPRMC,120000,A," + latitude + ",N,00945.000,E,5.0,060.0,131226,,") +
         Sentence("GPGGA,120000," + latitude + ",N,00945.000,E,1,08,0.9,5.0,M,40.0,M,,") +
         Sentence("HEHDT,061.5,T") + Sentence("SDDPT,41.5,0.5") + Sentence("GPZDA,120000,13,12,2026,00,00");
}

double Degrees(const std::string& latitude) { return 57 + std::stod(latitude.substr(2)) / 60; }

struct TVessel {
  double lat = 0, lon = 0;
  uint16_t status = 0xffff;
};

// Keeps feeding the instruments until the chart's reader sees what `good` wants, or gives up.
bool FeedUntil(TShipData& ship, const std::function<void()>& feed, const std::function<bool(const TVessel&)>& good,
               std::chrono::seconds limit = 15s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  TVessel vessel;
  while (std::chrono::steady_clock::now() < deadline) {
    if (feed) feed();
    std::this_thread::sleep_for(100ms);
    if (ship.ReadPosition(vessel.lat, vessel.lon, vessel.status) && good(vessel)) return true;
  }
  return false;
}

auto At(const std::string& latitude) {
  return [latitude](const TVessel& v) { return std::abs(v.lat - Degrees(latitude)) < 1e-9 && v.status == 0; };
}

void Write(int fd, const std::string& text) {
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

class LoggerProgramTest : public testing::Test {
protected:
  void StartLogger(std::vector<std::string> sources) {
    std::vector<std::string> args = {"--no-store"};
    for (const std::string& source : sources) args.insert(args.end(), {"--source", source});
    // No configuration file of the machine's user may creep in.
    ::setenv("XDG_CONFIG_HOME", names.runtimeDir().c_str(), 1);
    logger = std::make_unique<test::ChildProcess>("velmara-logger", args, (names.runtimeDir() / "logger.out").string());
  }
  std::string LoggerOutput() const { return logger ? logger->Output() : std::string(); }

  test::IsolatedNames names;
  std::unique_ptr<test::ChildProcess> logger;
};

// A pseudo-terminal in raw mode, its master end never blocking: nothing echoes back into a
// buffer nobody reads. Only the logger holds the serial end open.
class Pty {
public:
  Pty() {
    char name[256];
    int slave = -1;
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);  // the logger started later must not hold it open
    path = name;
  }
  ~Pty() { ::close(master); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int master = -1;
  std::string path;
};

TEST_F(LoggerProgramTest, ASerialLineFillsTheBlocksAndIsOpenedAgainWhenItComesBack) {
  // The device as the logger knows it: a name that points at the pseudo-terminal of the moment.
  const std::filesystem::path device = names.runtimeDir() / "ttyGPS";
  auto pty = std::make_unique<Pty>();
  std::filesystem::create_symlink(pty->path, device);
  StartLogger({"nmea:" + device.string() + ":4800"});
  TShipData ship;
  ASSERT_TRUE(FeedUntil(ship, [&] { Write(pty->master, Instruments()); }, At("5730.000"))) << LoggerOutput();

  // The navigation block carries what the vessel block has no room for.
  TKVTSharedMemory navigation;
  navigation.SetName(NavigationBlock.name);
  navigation.Size = NavigationBlock.size;
  navigation.Timeout = 1000;
  ASSERT_TRUE(navigation.Open());
  const auto* record = static_cast<const TNavigationRecord*>(navigation.MapView());
  ASSERT_TRUE(navigation.Lock());
  const TNavigationRecord copy = *record;
  navigation.Unlock();
  EXPECT_EQ(+copy.LayoutVersion, NavigationLayoutVersion);
  EXPECT_EQ(+copy.Valid & (NavHeadingValid | NavSpeedValid | NavCourseValid | NavDepthValid | NavTimeValid),
            NavHeadingValid | NavSpeedValid | NavCourseValid | NavDepthValid | NavTimeValid);
  EXPECT_DOUBLE_EQ(+copy.HeadingTrue, 61.5);
  EXPECT_DOUBLE_EQ(+copy.SpeedOverGround, 5.0);
  EXPECT_DOUBLE_EQ(+copy.SounderDepth, 42.0) << "below the transducer plus its depth";
  EXPECT_EQ(+copy.HeadingSource, static_cast<uint8_t>(THeadingSource::Gyro));
  EXPECT_STREQ(static_cast<const char*>(copy.GpsSource), ("nmea:" + device.string() + ":4800").substr(0, 23).c_str());

  // The chart switches logging off: the status word says so.
  ASSERT_TRUE(ship.WriteChannel(16, 1));
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(pty->master, Instruments()); },
                        [](const TVessel& v) { return v.status == 16; }));
  ASSERT_TRUE(ship.WriteChannel(16, 0));

  // The adapter is pulled out: the position goes stale, the sounder silent.
  pty.reset();
  std::filesystem::remove(device);
  EXPECT_TRUE(FeedUntil(ship, nullptr, [](const TVessel& v) { return (v.status & 0x6) == 0x6; }));

  // ... and plugged in again, on another pseudo-terminal under the same name.
  pty = std::make_unique<Pty>();
  std::filesystem::create_symlink(pty->path, device);
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(pty->master, Instruments("5731.000")); }, At("5731.000")))
      << LoggerOutput();
  EXPECT_EQ(logger->Stop(), 0);
  EXPECT_NE(LoggerOutput().find("trying again"), std::string::npos) << LoggerOutput();
}

TEST_F(LoggerProgramTest, EverySoundingIsKeptWhileTheChartRecordsAndNoneWhileItDoesNot) {
  const std::filesystem::path database = names.runtimeDir() / "Bathymetry.FDB";
  Pty pty;
  std::vector<std::string> args = {"--source", "nmea:" + pty.path, "--database", database.string()};
  ::setenv("XDG_CONFIG_HOME", names.runtimeDir().c_str(), 1);
  logger = std::make_unique<test::ChildProcess>("velmara-logger", args, (names.runtimeDir() / "logger.out").string());
  TShipData ship;
  // Three legs a minute of latitude apart: recorded, suspended by the chart, recorded again.
  auto steam = [&](const std::string& latitude, std::chrono::seconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
      Write(pty.master, Instruments(latitude));
      std::this_thread::sleep_for(100ms);
    }
  };
  ASSERT_TRUE(FeedUntil(ship, [&] { Write(pty.master, Instruments("5730.000")); }, At("5730.000"))) << LoggerOutput();
  steam("5730.000", 2s);
  ASSERT_TRUE(ship.WriteChannel(16, 1));
  ASSERT_TRUE(FeedUntil(ship, [&] { Write(pty.master, Instruments("5730.000")); },
                        [](const TVessel& v) { return v.status == 16; }));
  steam("5731.000", 2s);
  ASSERT_TRUE(ship.WriteChannel(16, 0));
  ASSERT_TRUE(FeedUntil(ship, [&] { Write(pty.master, Instruments("5730.000")); },
                        [](const TVessel& v) { return v.status == 0; }));
  steam("5732.000", 2s);
  EXPECT_EQ(logger->Stop(), 0) << LoggerOutput();

  TSoundingStore store(EmbeddedDatabaseSettings(database));
  auto count = [&](const std::string& latitude) {
    const double lat = Degrees(latitude);
    const auto found = store.Read({lat - 0.001, 9.7, lat + 0.001, 9.8});
    EXPECT_TRUE(found) << store.LastError();
    return found ? found->size() : 0u;
  };
  EXPECT_GE(count("5730.000"), 10u) << LoggerOutput();
  EXPECT_EQ(count("5731.000"), 0u) << "logging was suspended";
  EXPECT_GE(count("5732.000"), 10u) << "and resumed; the last second stored at the end";
  const auto one = store.Read({57.532, 9.7, 57.534, 9.8});
  ASSERT_TRUE(one && !one->empty());
  EXPECT_FLOAT_EQ(one->front().Depth, 42.0f);
  EXPECT_EQ(one->front().Quality, 1);
  EXPECT_EQ(one->front().Source, ("nmea:" + pty.path).substr(0, 24));
  EXPECT_DOUBLE_EQ(one->front().Time, 1797163200.0) << "the GPS's time: 2026-12-13 12:00 UTC";
}

TEST_F(LoggerProgramTest, AChartKilledHoldingTheBlockAndALoggerKilledMidRunLoseNothingThatCounts) {
  const std::filesystem::path database = names.runtimeDir() / "Bathymetry.FDB";
  Pty pty;
  ::setenv("XDG_CONFIG_HOME", names.runtimeDir().c_str(), 1);
  logger = std::make_unique<test::ChildProcess>(
      "velmara-logger", std::vector<std::string>{"--source", "nmea:" + pty.path, "--database", database.string()},
      (names.runtimeDir() / "logger.out").string());
  TShipData ship;
  ASSERT_TRUE(FeedUntil(ship, [&] { Write(pty.master, Instruments("5730.000")); }, At("5730.000"))) << LoggerOutput();

  // A chart dies while it holds the vessel block's mutex.
  const pid_t chart = ::fork();
  if (chart == 0) {
    TKVTSharedMemory block;
    block.SetName(VesselBlock.name);
    block.Size = VesselBlock.size;
    if (block.Open() && block.MapView() && block.Lock()) ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(chart, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the chart stand-in did not get the lock";
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(pty.master, Instruments("5731.000")); }, At("5731.000")))
      << "the logger goes on writing\n" << LoggerOutput();

  // The logger is killed: what it heard up to a second before is in the store.
  for (int i = 0; i < 25; ++i) {
    Write(pty.master, Instruments("5732.000"));
    std::this_thread::sleep_for(100ms);
  }
  std::this_thread::sleep_for(1500ms);
  logger->Stop(SIGKILL);
  for (const char* name : {VesselBlock.name, NavigationBlock.name}) {  // what the killed logger left
    platform::UnlinkSharedObject(name);
    platform::UnlinkSharedObject(platform::MutexNameFor(name));
  }
  TSoundingStore store(EmbeddedDatabaseSettings(database));
  const auto kept = store.Read({57.532, 9.7, 57.534, 9.8});
  ASSERT_TRUE(kept) << store.LastError();
  EXPECT_GE(kept->size(), 20u) << LoggerOutput();
}

// A listening socket on a free loopback port.
struct TListener {
  explicit TListener(int type) {
    fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    if (type == SOCK_STREAM) ::listen(fd, 4);
  }
  ~TListener() { ::close(fd); }
  int fd = -1;
  int port = 0;
};

int AcceptWithin(int listener, std::chrono::seconds limit) {
  ::fcntl(listener, F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client >= 0) return client;
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

TEST_F(LoggerProgramTest, ATcpMultiplexerIsFollowedAcrossADroppedConnection) {
  TListener multiplexer(SOCK_STREAM);
  StartLogger({"tcp:127.0.0.1:" + std::to_string(multiplexer.port)});
  TShipData ship;
  int connection = AcceptWithin(multiplexer.fd, 10s);
  ASSERT_GE(connection, 0) << LoggerOutput();
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(connection, Instruments()); }, At("5730.000"))) << LoggerOutput();

  ::close(connection);  // the multiplexer restarts
  connection = AcceptWithin(multiplexer.fd, 10s);
  ASSERT_GE(connection, 0) << "the logger connects again\n" << LoggerOutput();
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(connection, Instruments("5731.000")); }, At("5731.000")));
  ::close(connection);
}

TEST_F(LoggerProgramTest, UdpBroadcastsAreHeardAndAPreferredSourceWins) {
  int port = 0;
  {
    TListener probe(SOCK_DGRAM);  // a free port, given back for the logger to take
    port = probe.port;
  }
  TListener backup(SOCK_STREAM);
  StartLogger({"udp:" + std::to_string(port), "tcp:127.0.0.1:" + std::to_string(backup.port)});
  TShipData ship;
  const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto broadcast = [&](const std::string& latitude) {
    const std::string text = Instruments(latitude);
    ::sendto(sender, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  };
  const int connection = AcceptWithin(backup.fd, 10s);
  ASSERT_GE(connection, 0);
  EXPECT_TRUE(FeedUntil(ship, [&] {
    broadcast("5730.000");
    Write(connection, Instruments("5735.000"));
  }, At("5730.000"))) << "the first source given is preferred\n" << LoggerOutput();
  // The preferred source falls silent: after the time-out the second takes over.
  EXPECT_TRUE(FeedUntil(ship, [&] { Write(connection, Instruments("5735.000")); }, At("5735.000")));
  ::close(connection);
  ::close(sender);
}

TEST_F(LoggerProgramTest, GpsdFedByGpsfakeIsHeardThroughItsLibrary) {
  TListener probe(SOCK_STREAM);
  const int port = probe.port;
  ::close(probe.fd);
  probe.fd = -1;
  const std::string log = (names.runtimeDir() / "boat.nmea").string();
  {
    std::ofstream out(log);
    for (int i = 0; i < 20; ++i) out << Instruments();
  }
  // gpsfake starts its own gpsd on the port and plays the log to it over and over.
  const std::string gpsfakeOutput = (names.runtimeDir() / "gpsfake.out").string();
  const pid_t gpsfake = ::fork();
  if (gpsfake == 0) {
    std::freopen(gpsfakeOutput.c_str(), "w", stdout);
    ::dup2(::fileno(stdout), STDERR_FILENO);
    ::setpgid(0, 0);
    const std::string portText = std::to_string(port);
    ::execlp("gpsfake", "gpsfake", "-q", "-n", "-c", "0.1", "-P", portText.c_str(), log.c_str(), nullptr);
    ::_exit(127);
  }
  StartLogger({"gpsd:127.0.0.1:" + std::to_string(port)});
  TShipData ship;
  const bool heard = FeedUntil(ship, nullptr, At("5730.000"), 30s);
  ::kill(-gpsfake, SIGTERM);
  ::waitpid(gpsfake, nullptr, 0);
  EXPECT_TRUE(heard) << LoggerOutput() << "\n-- gpsfake:\n" << test::ChildProcess::ReadFile(gpsfakeOutput);
}

// The Signal K server (a Node program) in its own process group, ended with everything it started.
class SignalKServer {
public:
  SignalKServer(const std::filesystem::path& config, int httpPort, const std::filesystem::path& home,
                const std::string& outputFile)
      : outputFile_(outputFile) {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::freopen(outputFile.c_str(), "w", stdout);
      ::dup2(::fileno(stdout), STDERR_FILENO);
      ::setpgid(0, 0);
      ::setenv("PORT", std::to_string(httpPort).c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      ::execl(VELMARA_SIGNALK_SERVER, "signalk-server", "-c", config.c_str(), nullptr);
      std::perror("signalk-server: " VELMARA_SIGNALK_SERVER);
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);  // also from here, so the group exists before any signal is sent to it
  }
  ~SignalKServer() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SignalKServer(const SignalKServer&) = delete;
  SignalKServer& operator=(const SignalKServer&) = delete;

  // Waits until the server takes connections on `port`. Node starts slowly on a busy machine, so
  // the wait is long; a server that ends before it listens is reported at once.
  testing::AssertionResult Listens(int port, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return testing::AssertionFailure() << "signalk-server ended before it listened on port " << port << " ("
                                           << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                                 : "signal " + std::to_string(WTERMSIG(status)))
                                           << "):\n" << Output();
      }
      const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const bool up = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(probe);
      if (up) return testing::AssertionSuccess();
      std::this_thread::sleep_for(200ms);
    }
    return testing::AssertionFailure() << "signalk-server did not listen on port " << port << " within "
                                       << limit.count() << " s:\n" << Output();
  }
  std::string Output() const { return test::ChildProcess::ReadFile(outputFile_); }

private:
  pid_t pid_ = -1;
  std::string outputFile_;
};

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(LoggerProgramTest, ASignalKServerPassesOnOurLogAndTheLoggerFollowsItsStream) {
  ASSERT_TRUE(std::filesystem::exists(VELMARA_SIGNALK_SERVER))
      << "signalk-server is not installed at " VELMARA_SIGNALK_SERVER "; scripts/bootstrap.sh installs it";
  int httpPort = 0, nmeaPort = 0;
  {
    TListener http(SOCK_STREAM);
    TListener nmea(SOCK_DGRAM);
    httpPort = http.port;
    nmeaPort = nmea.port;
  }
  // The server takes our sentences on a UDP port, as from a multiplexer on the boat's network.
  const std::filesystem::path config = names.runtimeDir() / "signalk";
  std::filesystem::create_directories(config);
  std::ofstream(config / "settings.json")
      << R"({"interfaces": {}, "pipedProviders": [{"id": "boat", "enabled": true, "pipeElements": [)"
      << R"({"type": "providers/simple", "options": {"logging": false, "type": "NMEA0183",)"
      << R"( "subOptions": {"type": "udp", "port": )" << nmeaPort << "}}}]}]}";
  SignalKServer server(config, httpPort, names.runtimeDir(), (names.runtimeDir() / "signalk.out").string());
  // The logger starts before the server is up and keeps trying until it is.
  StartLogger({"signalk:127.0.0.1:" + std::to_string(httpPort)});
  ASSERT_TRUE(server.Listens(httpPort, 100s)) << LoggerOutput();
  const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(nmeaPort));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  TShipData ship;
  const bool heard = FeedUntil(ship, [&] {
    const std::string text = Instruments();
    ::sendto(sender, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }, [](const TVessel& v) { return std::abs(v.lat - 57.5) < 1e-9 && std::abs(v.lon - 9.75) < 1e-9; }, 60s);
  TNavigationRecord navigation{};
  const bool read = ship.ReadNavigation(navigation);
  ::close(sender);
  ASSERT_TRUE(heard) << LoggerOutput() << "\n-- signalk-server:\n" << server.Output();
  ASSERT_TRUE(read);
  EXPECT_NEAR(+navigation.HeadingTrue, 61.5, 1e-6);
  EXPECT_NEAR(+navigation.SpeedOverGround, 5.0, 1e-3);
  EXPECT_NEAR(+navigation.CourseOverGround, 60.0, 1e-6);
  // The refusals while the server started are one reason, logged once, not a line every retry.
  EXPECT_LE(Occurrences(LoggerOutput(), "Connection refused"), 1u) << LoggerOutput();
}

}  // namespace
}  // namespace velmara
