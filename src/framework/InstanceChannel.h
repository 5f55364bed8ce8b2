#pragma once
// The channel of the single-instance check: a local socket in the user's
// runtime folder named after a hash of the identification title (and the
// user), so only instances with the same title meet. A running instance listens on it; a new one connects, sends its
// title and gets back the running instance's window after it has been brought
// to the front.
#include <QLocalServer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zb {

class InstanceChannel {
public:
    // Called for each request; brings the window forward and gives its id (0 for none).
    using Answer = std::function<uint64_t()>;

    // The socket's path in the user's runtime folder, or in a private folder
    // short enough for a socket address; empty when there is no safe folder
    // for it (then nothing listens and nothing is found).
    static QString NameFor(const std::string& identificationTitle);

    // Asks the instance listening under the name; nothing when none answers.
    static std::optional<uint64_t> AskRunningInstance(const QString& name, const std::string& identificationTitle);

    // Listens under the name (instead of any other); false when another
    // instance already does or the socket cannot be made.
    bool Listen(const QString& name, Answer answer);
    bool IsListeningOn(const QString& name) const { return m_server && m_server->serverName() == name; }

private:
    void Serve();

    std::unique_ptr<QLocalServer> m_server;
    Answer m_answer;
};

}  // namespace zb
