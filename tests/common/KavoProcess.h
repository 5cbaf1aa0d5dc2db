#pragma once

// The kavo tool run as a user runs it: exit status, stdout, stderr.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

struct TKavoRun {
    int Status = -1; // -1: it crashed or did not end
    QByteArray Out;
    QByteArray Err;
};

// Started, not waited for; home, when given, is its program folder.
inline std::unique_ptr<QProcess> StartKavo(const QStringList& args, const QString& home = {})
{
    auto p = std::make_unique<QProcess>();
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAVO_HOME"), home);
        p->setProcessEnvironment(env);
    }
    p->start(QStringLiteral(KAVO_BIN_DIR "/kavo"), args);
    return p;
}

inline TKavoRun RunKavo(const QStringList& args, const QString& home = {})
{
    const std::unique_ptr<QProcess> p = StartKavo(args, home);
    const bool ended = p->waitForFinished(120000);
    return {ended && p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1, p->readAllStandardOutput(),
            p->readAllStandardError()};
}
