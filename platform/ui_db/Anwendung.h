// The QApplication of both programs, so that no exception from an event handler ends them.
#pragma once

#include <QApplication>

// The program's application object. Its last guard turns an exception that escapes an event
// handler into a German message naming the reason, and the program goes on. It gives every
// window the keyboard rule of Return and Enter and the visible focus.
class TAnwendung : public QApplication {
    Q_OBJECT
public:
    TAnwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
