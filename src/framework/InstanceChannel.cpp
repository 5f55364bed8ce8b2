#include "framework/InstanceChannel.h"

#include "platform/paths/ProgramPaths.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include <unistd.h>

namespace zb {
namespace {

constexpr int kWaitMs = 3000;
constexpr qint64 kLongestRequest = 4096;

bool IsAnswering(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(kWaitMs);
}

}  // namespace

QString InstanceChannel::NameFor(const std::string& identificationTitle)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n');
    hash.addData(QByteArray::fromStdString(identificationTitle));
    const QString name = QStringLiteral("zentrobalt-instance-") + QString::fromLatin1(hash.result().toHex().left(32));
    // Never a bare name: Qt would put it into the shared temporary folder,
    // where anyone could take it first. Qt's local sockets refuse a path of
    // the kernel's longest length, so the name is given one byte more.
    const std::filesystem::path folder = SocketDirectory(static_cast<size_t>(name.size()) + 1);
    return folder.empty() ? QString() : QString::fromStdString(folder.string()) + '/' + name;
}

std::optional<uint64_t> InstanceChannel::AskRunningInstance(const QString& name, const std::string& identificationTitle)
{
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs))
        return std::nullopt;
    socket.write(QByteArray::fromStdString(identificationTitle) + '\n');
    if (!socket.waitForBytesWritten(kWaitMs))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kWaitMs))
            return std::nullopt;
    }
    bool ok = false;
    const uint64_t window = socket.readLine().trimmed().toULongLong(&ok);
    return ok ? std::optional<uint64_t>(window) : std::nullopt;
}

bool InstanceChannel::Listen(const QString& name, Answer answer)
{
    m_answer = std::move(answer);
    if (IsListeningOn(name))
        return true;
    m_server.reset();
    // Qt's listen replaces a socket file of that name, even the one that a
    // running instance listens on.
    if (name.isEmpty() || IsAnswering(name))
        return false;
    // What is left is a socket file of an instance that ended without closing it.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return false;
    m_server = std::move(server);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { Serve(); });
    return true;
}

void InstanceChannel::Serve()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestRequest)
                    socket->abort();
                return;
            }
            socket->readLine(kLongestRequest);
            socket->write(QByteArray::number(static_cast<qulonglong>(m_answer ? m_answer() : 0)) + '\n');
            // Sent at once: the instance may end before its event loop would send it.
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace zb
