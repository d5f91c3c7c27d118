#pragma once
// A real server on 127.0.0.1 for one test: a web server (downloads, PUT
// uploads) or an FTP server, run by Debian's Python on a free port and ended
// with the test; it also ends by itself should the test program die.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tonara::test {

class LocalServer {
public:
    enum class Kind { Web, Ftp };
    explicit LocalServer(Kind kind);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString& failure() const { return failure_; }
    // "http://127.0.0.1:port" or "ftp://user:password@127.0.0.1:port".
    QString address() const;
    // A file in the folder the server serves and stores into.
    QString file(const QString& name) const;

private:
    Kind kind_;
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString failure_;
};

// A port on 127.0.0.1 where nothing listens: bound without listening, so
// connections are refused and no other program can take it meanwhile.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace tonara::test
