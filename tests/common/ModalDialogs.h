#pragma once

// A modal dialog driven from inside its own event loop, as a user drives it.

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

// Runs the steps on the dialog of type T that open() shows modally and
// closes it if they left it open. False when no such dialog showed.
template <class T> bool WithDialog(const std::function<void()>& open, const std::function<void(T&)>& steps)
{
    bool shown = false;
    QTimer timer; // gone with the call, so that it never fires into a later dialog
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        steps(*dialog);
    });
    timer.start(0);
    open();
    return shown;
}
