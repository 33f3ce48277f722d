/*
 * Exercises MessagePort and the FindWindow, PostMessage and SendMessage functions, which address a
 * port by its name. The tests cover lookup of live ports only, and posts from worker threads that
 * are queued and handled in order on the main thread. They also cover sends that block until
 * handled, even when the handler throws, delivery from a forked process, and taking over a socket
 * file left behind. The fixture records each message together with the thread it ran on, and
 * PumpUntil drives the event loop until the expected messages have arrived.
 */
#include "platform/MessagePort.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/IsolatedNames.h"
#include "tests/support/PumpUntil.h"

namespace velmara::platform {
namespace {

using test::PumpUntil;

class MessagePortTest : public ::testing::Test {
protected:
  test::IsolatedNames names;
  std::vector<TWindowMessage> received;
  std::vector<bool> onMainThread;
  // Each message is recorded with whether it ran on the application's thread, in two vectors kept
  // index for index.
  MessageHandler Recorder() {
    return [this](const TWindowMessage& m) {
      received.push_back(m);
      onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    };
  }
};

TEST_F(MessagePortTest, FindWindowSeesOnlyLivePorts) {
  EXPECT_FALSE(FindWindow("TView3Dfrm"));
  {
    MessagePort port("TView3Dfrm", Recorder());
    EXPECT_TRUE(FindWindow("TView3Dfrm"));
    EXPECT_TRUE(port.reachableFromOtherProcesses());
    EXPECT_FALSE(FindWindow("TProgressFrm"));
  }
  EXPECT_FALSE(FindWindow("TView3Dfrm"));
  // Once the port is destroyed its name is gone, and both post and send report failure with false.
  EXPECT_FALSE(PostMessage("TView3Dfrm", {1379, 0, 0}));
  EXPECT_FALSE(SendMessage("TView3Dfrm", {1379, 0, 0}));
}

TEST_F(MessagePortTest, PostsFromWorkersArriveInOrderOnTheMainThread) {
  MessagePort port("TView3Dfrm", Recorder());
  std::thread worker([] {
    for (int i = 0; i < 50; ++i) PostMessage("TView3Dfrm", {1379, i, -i});
  });
  worker.join();
  // The worker has finished posting yet nothing has arrived: delivery waits for the event loop
  // pumped below.
  EXPECT_TRUE(received.empty());  // queued, not called from the worker
  ASSERT_TRUE(PumpUntil([&] { return received.size() == 50; }));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(received[i].number, 1379u);
    EXPECT_EQ(received[i].wParam, i);
    EXPECT_EQ(received[i].lParam, -i);
    EXPECT_TRUE(onMainThread[i]);
  }
}

TEST_F(MessagePortTest, SendFromAWorkerBlocksUntilHandled) {
  std::atomic<int> handled{0};
  MessagePort port("TProgressFrm", [&](const TWindowMessage& m) { handled = static_cast<int>(m.wParam); });
  std::atomic<bool> returned{false};
  std::atomic<int> seenAfterReturn{-1};
  std::thread worker([&] {
    // The send returns only after the handler has stored 7, which the worker then reads.
    SendMessage("TProgressFrm", {1124, 7, 0});
    seenAfterReturn = handled.load();
    returned = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(seenAfterReturn, 7);

  // On the main thread a send runs the handler at once.
  SendMessage("TProgressFrm", {1124, 9, 0});
  EXPECT_EQ(handled, 9);
}

TEST_F(MessagePortTest, AHandlerThatThrowsStillAnswersTheSender) {
  std::vector<int> handled;
  MessagePort port("TProgressFrm", [&](const TWindowMessage& m) {
    handled.push_back(static_cast<int>(m.wParam));
    if (m.wParam == 1) throw std::runtime_error("a failing handler");
  });
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    // If the throw left this send unanswered, the worker would never reach the second send and
    // PumpUntil below would time out.
    SendMessage("TProgressFrm", {1124, 1, 0});
    SendMessage("TProgressFrm", {1124, 2, 0});
    returned = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return returned.load(); })) << "the sender still waits for its answer";
  worker.join();
  EXPECT_EQ(handled, (std::vector<int>{1, 2}));
}

TEST_F(MessagePortTest, AnotherProcessReachesThePort) {
  MessagePort port("TView3Dfrm", Recorder());
  // The child ends with _exit so it runs no destructors or test framework teardown for the state
  // it copied from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    // No QCoreApplication here: the port is in another process and the message is a datagram.
    const bool found = FindWindow("TView3Dfrm");
    // The send goes first, so it arrives before the post, as the checks below expect.
    const bool sent = SendMessage("TView3Dfrm", {12346, 3, 4}) && PostMessage("TView3Dfrm", {12346, 5, 6});
    ::_exit(found && sent ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(PumpUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0].wParam, 3);
  EXPECT_EQ(received[1].lParam, 6);
  EXPECT_TRUE(onMainThread[0]);
}

TEST_F(MessagePortTest, SocketLeftByADeadProgramIsTakenOver) {
  std::filesystem::create_directories(MessagePortDirectory());
  const std::string path = MessagePortDirectory() + "/TView3Dfrm";
  {
    // Binds a datagram socket at the port's path and closes it without unlinking, leaving a socket
    // file that no process reads.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // the file stays, nobody listens
  }
  MessagePort port("TView3Dfrm", Recorder());
  // The new port binds over the stale file and is still reachable.
  EXPECT_TRUE(port.reachableFromOtherProcesses());
}

}  // namespace
}  // namespace velmara::platform
