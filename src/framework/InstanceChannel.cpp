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
    // where anyone could take it first.
    const std::filesystem::path runtime = RuntimeDirectory();
    return runtime.empty() ? QString() : QString::fromStdString(runtime.string()) + '/' + name;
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
    if (name.isEmpty()) {
        m_server.reset();
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A socket file left by an instance that ended without closing it.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError || IsAnswering(name)) {
            m_server.reset();
            return false;
        }
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            m_server.reset();
            return false;
        }
    }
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
            socket->disconnectFromServer();
        });
    }
}

}  // namespace zb
