// The keyboard rule of the windows: which button Return and Enter press, the visible focus, and
// the keyboard after a window closes.
#include "platform/ui/Tastatur.h"
#include "tests/support/Randfarben.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A dialog with a field, a field that takes Enter itself, a list, a check box, two panels with
// a main button each, a further button and a tool button.
struct Probe {
    QDialog d;
    QLineEdit* feld = new QLineEdit(&d);
    QLineEdit* eigenesEnter = new QLineEdit(&d);
    QListWidget* liste = new QListWidget(&d);
    QCheckBox* schalter = new QCheckBox(QStringLiteral("Schalter"), &d);
    QWidget* panel1 = new QWidget(&d);
    QWidget* panel2 = new QWidget(&d);
    QPushButton* ok1 = new QPushButton(QStringLiteral("OK"), panel1);
    QPushButton* ok2 = new QPushButton(QStringLiteral("Weiter"), panel2);
    QPushButton* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), &d);
    QToolButton* werkzeug = new QToolButton(&d);
    std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> spione;

    Probe()
    {
        auto* l = new QVBoxLayout(&d);
        for (QWidget* w : std::initializer_list<QWidget*>{feld, eigenesEnter, liste, schalter, panel1, panel2, abbrechen, werkzeug})
            l->addWidget(w);
        (new QVBoxLayout(panel1))->addWidget(ok1);
        (new QVBoxLayout(panel2))->addWidget(ok2);
        panel2->hide();
        liste->addItems({QStringLiteral("2025"), QStringLiteral("2026")});
        werkzeug->setFocusPolicy(Qt::TabFocus);
        // as the program's buttons are: Qt's own default buttons play no part
        for (QPushButton* b : {ok1, ok2, abbrechen})
            b->setAutoDefault(false);
        ui::hauptknopf(ok1);
        ui::hauptknopf(ok2);
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ok1, ok2, abbrechen, werkzeug})
            spione[b] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
    }

    // The clicked buttons since the last call.
    std::vector<QAbstractButton*> geklickt()
    {
        std::vector<QAbstractButton*> v;
        for (auto& [b, spion] : spione) {
            if (spion->count() > 0)
                v.push_back(b);
            spion->clear();
        }
        return v;
    }
};

// Takes Enter in one field, as a window's own key handler does.
class EnterNehmer : public QObject {
public:
    explicit EnterNehmer(QWidget* feld) : m_feld(feld) { feld->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_feld && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
            return true;
        return false;
    }

private:
    QWidget* m_feld;
};

void zeigen(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

TEST(Tastatur, EnterDruecktDenFokussiertenKnopfSonstDenHauptknopfDesFensters)
{
    ui::tastaturEinrichten();
    Probe p;
    EnterNehmer nehmer(p.eigenesEnter);
    zeigen(&p.d);
    using Knoepfe = std::vector<QAbstractButton*>;
    const struct {
        const char* fall;
        QWidget* fokus;
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        bool zweitesPanel;
        Knoepfe gedrueckt;
    } faelle[] = {
        {"Return on a push button", p.abbrechen, Qt::Key_Return, Qt::NoModifier, false, {p.abbrechen}},
        {"Enter of the keypad on a push button", p.abbrechen, Qt::Key_Enter, Qt::KeypadModifier, false, {p.abbrechen}},
        {"Return on a tool button", p.werkzeug, Qt::Key_Return, Qt::NoModifier, false, {p.werkzeug}},
        {"Return on the main button itself", p.ok1, Qt::Key_Return, Qt::NoModifier, false, {p.ok1}},
        {"Return in a field", p.feld, Qt::Key_Return, Qt::NoModifier, false, {p.ok1}},
        {"Enter in a list", p.liste, Qt::Key_Enter, Qt::KeypadModifier, false, {p.ok1}},
        {"Return on a check box", p.schalter, Qt::Key_Return, Qt::NoModifier, false, {p.ok1}},
        {"a field that takes Return itself", p.eigenesEnter, Qt::Key_Return, Qt::NoModifier, false, {}},
        {"the visible panel's main button", p.feld, Qt::Key_Return, Qt::NoModifier, true, {p.ok2}},
        {"Ctrl+Return is no press", p.abbrechen, Qt::Key_Return, Qt::ControlModifier, false, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        p.panel1->setVisible(!f.zweitesPanel);
        p.panel2->setVisible(f.zweitesPanel);
        f.fokus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), f.fokus);
        p.geklickt();
        QTest::keyClick(f.fokus, f.taste, f.mod);
        EXPECT_EQ(p.geklickt(), f.gedrueckt);
    }

    // a held key presses once; a disabled main button is not pressed
    p.panel1->show();
    p.panel2->hide();
    p.abbrechen->setFocus(Qt::TabFocusReason);
    QKeyEvent gehalten(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(p.abbrechen, &gehalten);
    EXPECT_EQ(p.geklickt(), Knoepfe{});
    p.ok1->setEnabled(false);
    p.feld->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.feld, Qt::Key_Return);
    EXPECT_EQ(p.geklickt(), Knoepfe{});
}

// A control that the program or the mouse gave the focus shows the frame that Tab gives it (Qt
// draws it on a check box only after a Tab).
TEST(Tastatur, DerFokusIstImmerZuSehen)
{
    ui::tastaturEinrichten();
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    auto* a = new QCheckBox(QStringLiteral("Buchungen festschreiben"), &d);
    auto* b = new QCheckBox(QStringLiteral("Datensicherung"), &d);
    l->addWidget(a);
    l->addWidget(b);
    zeigen(&d);
    const auto bild = [b] { return b->grab().toImage(); };
    const QImage ohneFokus = bild();
    a->setFocus(Qt::TabFocusReason);
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_EQ(fokus(), b);
    const QImage mitTab = bild();
    ASSERT_NE(ohneFokus, mitTab);

    const struct {
        const char* fall;
        std::function<void()> fokus;
    } faelle[] = {
        {"by the program, as a dialog that opens", [b] { b->setFocus(Qt::OtherFocusReason); }},
        {"by the mouse", [b] { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2)); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        a->setFocus(Qt::OtherFocusReason);
        d.setAttribute(Qt::WA_KeyboardFocusChange, false);
        b->setChecked(false);
        f.fokus();
        b->setChecked(false);
        ASSERT_EQ(fokus(), b);
        EXPECT_EQ(bild(), mitTab);
    }
}

// When a window that had the keyboard closes, the window it came up over gets it back, with its
// focused control; a window closing that did not have it takes nothing from anybody.
TEST(Tastatur, EinSchliessendesFensterGibtDieTastaturZurueck)
{
    ui::tastaturEinrichten();
    QWidget haupt;
    auto* l = new QVBoxLayout(&haupt);
    auto* knopf = new QPushButton(QStringLiteral("Buchungsdaten exportieren"), &haupt);
    l->addWidget(new QLineEdit(&haupt));
    l->addWidget(knopf);
    zeigen(&haupt);
    knopf->setFocus(Qt::TabFocusReason);

    // a message over a dialog over the window, as the export shows them: the message has no parent
    QDialog dialog(&haupt);
    zeigen(&dialog);
    QDialog meldung;
    zeigen(&meldung);
    const auto aktiv = [](QWidget* w) { return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 60000); };
    meldung.hide();
    EXPECT_TRUE(aktiv(&dialog));
    dialog.hide();
    EXPECT_TRUE(aktiv(&haupt));
    EXPECT_EQ(fokus(), knopf);

    QDialog nebenbei;
    nebenbei.show();
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    QWidget anderes;
    zeigen(&anderes);
    nebenbei.hide();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &anderes);
}

} // namespace
