/*
 * Guards the hidden way to the report designer: a Ctrl + Alt + left-click gesture, a password
 * query, a brake before each check and a one-way comparison with the stored setting. The stored
 * value is read anew on every gesture, so a changed setting counts from the next click on. The
 * console path reads a new code twice without echo and prints the settings line to standard
 * output, with its messages on standard error.
 */
#include "reports/Designerzugang.h"

#include "platform/base/Einstellungen.h"
#include "platform/base/Einwegwert.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Versuche.h"

#include <openssl/crypto.h>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace designerzugang {

QString StringDesignerZugangscode() { return settings::value(Einstellung).trimmed(); }

bool eingerichtet() { return einweg::wohlgeformt(StringDesignerZugangscode()); }

bool istGeste(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out; any other extra modifier such as Shift fails the test, and
    // the held buttons must be the left one alone.
    return button == Qt::LeftButton && buttons == Qt::LeftButton
        && (modifiers & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::AltModifier);
}

std::function<void(std::chrono::milliseconds)> warten;

einweg::Bremse& bremse()
{
    static einweg::Bremse b;
    return b;
}

void SpeedButtonDruckenMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                 QWidget* fenster, const std::function<void()>& oeffnen)
{
    if (!istGeste(button, buttons, modifiers))
        return;
    const QString code = StringDesignerZugangscode();
    // Without a well-formed stored value the gesture ends here, before any password query is
    // shown.
    if (!einweg::wohlgeformt(code))
        return;
    QString eingabe;
    if (!ui::passwordInput(QStringLiteral("Passwortabfrage"), QStringLiteral("Passwort:"), eingabe))
        return;
    // The wait comes before the comparison, and the result is then told to the same brake, so a
    // guess is only judged after the delay.
    ui::vorVersuchWarten(bremse(), fenster, warten);
    const bool richtig = einweg::pruefen(eingabe, code);
    ui::versuchErgebnis(bremse(), richtig);
    if (richtig && oeffnen)
        oeffnen();
}

namespace {

QString zeileOhneEcho(const char* frage)
{
    std::fputs(frage, stderr);
    std::fflush(stderr);
    termios alt {};
    // Echo is switched off only on a terminal whose settings could be read; piped input is read as
    // it is.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &alt) == 0;
    if (terminal) {
        termios still = alt;
        still.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &still);
    }
    // one line straight from the file, so that nothing of the next line is buffered away
    char puffer[1024] = {};
    QString zeile;
    if (std::fgets(puffer, sizeof puffer, stdin))
        zeile = QString::fromLocal8Bit(puffer).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // The typed code is wiped from the stack buffer before returning; only the QString copy leaves
    // the function.
    OPENSSL_cleanse(puffer, sizeof puffer);
    if (terminal) {
        // The old settings come back, and a newline is written because the Enter key was not
        // echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
        std::fputs("\n", stderr);
    }
    return zeile;
}

} // namespace

int einrichtenAufKonsole()
{
    const QString code = zeileOhneEcho("Zugangscode des Berichtsdesigners: ");
    if (code.isEmpty()) {
        std::fputs("Ein leerer Zugangscode wird nicht eingerichtet.\n", stderr);
        return 1;
    }
    if (zeileOhneEcho("Zugangscode wiederholen: ") != code) {
        std::fputs("Die beiden Eingaben stimmen nicht überein.\n", stderr);
        return 1;
    }
    // An empty one-way value means none could be made, and nothing is printed to standard output.
    const QString wert = einweg::wert(code);
    if (wert.isEmpty()) {
        std::fputs("Der Zugangscode kann nicht verschlüsselt werden (kein Zufallswert).\n", stderr);
        return 1;
    }
    // Prints "KEY=value" for the settings file, with the key from Einstellung.
    std::printf("%s=%s\n", qPrintable(Einstellung), qPrintable(wert));
    return 0;
}

} // namespace designerzugang
