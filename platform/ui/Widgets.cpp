#include "platform/ui/Widgets.h"
#include "platform/base/Programmname.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

// Keeps a dialog at least at its size and as large as its texts need.
class Wachstum : public QObject {
public:
    Wachstum(QWidget* w, QSize basis)
        : QObject(w)
        , m_basis(basis)
    {
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) {
            auto* w = static_cast<QWidget*>(o);
            anLayoutAnpassen(w, m_basis);
            // An open dialog does not shrink again when a text gets shorter.
            if (w->isVisible())
                m_basis = w->size();
        }
        return false;
    }

private:
    QSize m_basis;
};

// The type of a widget whose text must fit its width: chosen again whenever the widget's
// width or type changes, from the widget's own type down to the smallest allowed.
class Schriftwahl : public QObject {
public:
    Schriftwahl(QWidget* w, int kleinstePunkte, const QString& name)
        : QObject(w)
        , m_w(w)
        , m_basis(w->font())
        , m_kleinste(kleinstePunkte)
    {
        setObjectName(name);
        w->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (m_setzt)
            return false;
        if (e->type() == QEvent::FontChange)
            m_basis = m_w->font();
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::FontChange)
            neuSetzen();
        return false;
    }

protected:
    void neuSetzen()
    {
        const QScopedValueRollback<bool> setzt(m_setzt, true);
        anwenden();
    }
    virtual void anwenden() = 0;

    // The largest type in which the text fits; the smallest allowed when none does.
    template <class Passt>
    QFont schrift(Passt passt) const
    {
        QFont f = m_basis;
        while (f.pointSize() > m_kleinste && !passt(f))
            f.setPointSize(f.pointSize() - 1);
        return f;
    }

    QWidget* m_w;
    QFont m_basis;
    int m_kleinste;

private:
    bool m_setzt = false;
};

// The whole text of a label shown by gekuerzt(); cut again whenever the label's width changes.
class Kuerzung : public Schriftwahl {
public:
    Kuerzung(QLabel* l, int kleinstePunkte)
        : Schriftwahl(l, kleinstePunkte, QStringLiteral("Kuerzung"))
        , m_l(l)
    {
    }

    void setText(const QString& text)
    {
        m_voll = text;
        neuSetzen();
    }

private:
    // A hidden label has no width of its own yet; it is fitted when it is shown. A smaller
    // type comes first, down to the smallest allowed; only then the text is cut.
    void anwenden() override
    {
        QFont f = m_kleinste > 0 ? m_basis : m_l->font();
        if (!m_l->isVisible()) {
            if (m_kleinste > 0)
                m_l->setFont(f);
            m_l->setText(m_voll);
            m_l->setToolTip(QString());
            return;
        }
        const int breite = m_l->contentsRect().width();
        if (m_kleinste > 0) {
            f = schrift([&](const QFont& s) { return QFontMetrics(s).horizontalAdvance(m_voll) <= breite; });
            m_l->setFont(f);
        }
        const QString text = QFontMetrics(f).elidedText(m_voll, Qt::ElideRight, breite);
        m_l->setText(text);
        m_l->setToolTip(text == m_voll ? QString() : m_voll);
    }

    QLabel* m_l;
    QString m_voll;
};

// What a line edit keeps beside its text in font f: frame, margins, the cursor and the font's
// overhangs, as the edit lays its text out.
int feldrand(const QLineEdit* e, const QFont& f)
{
    constexpr int probe = 1000;
    constexpr int textrand = 2; // the edit's own margin on either side of the text
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = QRect(0, 0, probe, std::max(e->height(), 1));
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    const QMargins m = e->textMargins();
    const int innen = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() - m.right();
    const QFontMetrics fm(f);
    return probe - innen + 2 * textrand + 1 + std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing());
}

int textbreite(const QFont& f, const QString& text) { return qRound(QFontMetricsF(f).horizontalAdvance(text)); }

bool zeigtGanz(const QLineEdit* e, const QFont& f) { return feldrand(e, f) + textbreite(f, e->text()) <= e->contentsRect().width(); }

// The type of a field fitted by einpassen(): chosen again whenever its text changes, too.
class Einpassung : public Schriftwahl {
public:
    Einpassung(QLineEdit* e, int kleinstePunkte)
        : Schriftwahl(e, kleinstePunkte, QStringLiteral("Einpassung"))
        , m_e(e)
    {
        QObject::connect(e, &QLineEdit::textChanged, this, [this] { neuSetzen(); });
        neuSetzen();
    }

private:
    void anwenden() override
    {
        const QFont f = schrift([this](const QFont& s) { return zeigtGanz(m_e, s); });
        m_e->setFont(f);
        m_e->setToolTip(zeigtGanz(m_e, f) ? QString() : m_e->text());
    }

    QLineEdit* m_e;
};

// The keyboard of the radio buttons of one choice, as in Windows dialogs: Tab enters the choice
// at the chosen button and leaves it with the next one, the arrow keys move the choice.
class Pfeilwahl : public QObject {
public:
    Pfeilwahl(std::initializer_list<QRadioButton*> knoepfe, QObject* parent)
        : QObject(parent)
        , m_knoepfe(knoepfe)
    {
        for (QRadioButton* b : m_knoepfe)
            b->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* knopf = static_cast<QRadioButton*>(o);
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            QRadioButton* gewaehlt = this->gewaehlt();
            if ((grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason) && gewaehlt && gewaehlt != knopf)
                gewaehlt->setFocus(grund);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (mod == Qt::NoModifier || mod == Qt::ShiftModifier)))
            return verlassen(k->key() == Qt::Key_Tab && mod == Qt::NoModifier);
        if (mod != Qt::NoModifier)
            return false;
        int schritt = 0;
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Left)
            schritt = -1;
        else if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right)
            schritt = 1;
        else
            return false;
        const qsizetype von = m_knoepfe.indexOf(knopf);
        for (qsizetype i = von + schritt; von >= 0 && i >= 0 && i < m_knoepfe.size(); i += schritt) {
            QRadioButton* ziel = m_knoepfe[i];
            if (bereit(ziel)) {
                ziel->setFocus(Qt::OtherFocusReason);
                ziel->click();
                break;
            }
        }
        // at the end the choice stays where it is, and so does the focus
        return true;
    }

private:
    static bool bereit(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

    QRadioButton* gewaehlt() const
    {
        for (QRadioButton* b : m_knoepfe)
            if (b->isChecked() && bereit(b))
                return b;
        return nullptr;
    }

    // The focus to the control after the last (before the first) button of the choice.
    bool verlassen(bool vor)
    {
        QWidget* w = vor ? m_knoepfe.back() : m_knoepfe.front();
        const QWidget* fenster = w->window();
        for (QWidget* start = w;;) {
            w = vor ? w->nextInFocusChain() : w->previousInFocusChain();
            if (w == start)
                return true;
            auto* r = qobject_cast<QRadioButton*>(w);
            if (r && m_knoepfe.contains(r))
                continue;
            if (w->window() == fenster && bereit(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(fenster)) {
                w->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }

    QList<QRadioButton*> m_knoepfe;
};

} // namespace

void pfeilwahl(std::initializer_list<QRadioButton*> knoepfe)
{
    if (knoepfe.size() > 0)
        new Pfeilwahl(knoepfe, *knoepfe.begin());
}

void installFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QFont arial(int pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    return f;
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& objectName)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    if (!objectName.isEmpty())
        l->setObjectName(objectName);
    return l;
}

QLabel* textLabel(const QString& text, QWidget* parent, const QString& objectName, int pointSize)
{
    QLabel* l = plainLabel(text, parent, objectName);
    l->setFont(arial(pointSize));
    l->setWordWrap(true);
    return l;
}

HelpPanel::HelpPanel(const QString& heading, const QStringList& paragraphs, int width, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("HelpPanel"));
    setFixedWidth(width);
    faerben(this, Linen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(10);

    m_heading = plainLabel(heading, this, QStringLiteral("TextHilfeUeberschrift"));
    m_heading->setWordWrap(true);
    // A long heading takes a smaller type rather than a third line.
    for (int groesse = 14; groesse >= 10; --groesse) {
        const QFontMetrics fm(arial(groesse));
        m_heading->setFont(arial(groesse));
        if (fm.boundingRect(QRect(0, 0, width - 16, 100000), Qt::TextWordWrap, heading).height() <= 2 * fm.lineSpacing())
            break;
    }
    faerben(m_heading, DarkRed, Qt::white);
    m_heading->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_heading);

    int i = 1;
    for (const QString& p : paragraphs) {
        QLabel* l = plainLabel(p, this, QStringLiteral("TextHilfe%1").arg(i++));
        l->setWordWrap(true);
        l->setFont(arial(10));
        l->setContentsMargins(8, 0, 8, 0);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(l);
        m_paragraphs << l;
    }
    layout->addStretch(1);
}

DialogFrame dialogFrame(QDialog* dialog, const QString& objectName, QSize size, QMargins margins, int spacing)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(programm::kName);
    dialog->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setModal(true);
    dialog->setFixedSize(size);
    new Wachstum(dialog, size);
    DialogFrame f;
    f.row = new QHBoxLayout(dialog);
    f.row->setContentsMargins(0, 0, 0, 0);
    f.row->setSpacing(0);
    f.left = new QWidget(dialog);
    f.column = new QVBoxLayout(f.left);
    f.column->setContentsMargins(margins);
    f.column->setSpacing(spacing);
    return f;
}

void anLayoutAnpassen(QWidget* w, QSize basis)
{
    QLayout* l = w->layout();
    if (!l)
        return;
    const QSize min = l->totalMinimumSize();
    int breite = std::max(basis.width(), min.width());
    int hoehe = std::max(basis.height(), min.height());
    if (l->hasHeightForWidth())
        hoehe = std::max(hoehe, l->totalHeightForWidth(breite));
    if (const QScreen* s = w->screen()) {
        const QSize platz = s->availableGeometry().size();
        breite = std::max(basis.width(), std::min(breite, platz.width()));
        hoehe = std::max(basis.height(), std::min(hoehe, platz.height()));
    }
    if (w->minimumSize() != QSize(breite, hoehe) || w->maximumSize() != QSize(breite, hoehe))
        w->setFixedSize(breite, hoehe);
}

void gekuerzt(QLabel* l, const QString& text, int kleinstePunkte)
{
    auto* k = l->findChild<QObject*>(QStringLiteral("Kuerzung"), Qt::FindDirectChildrenOnly);
    if (!k) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        l->setMinimumWidth(0);
        l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
        k = new Kuerzung(l, kleinstePunkte);
    }
    static_cast<Kuerzung*>(k)->setText(text);
}

void vonVorneZeigen(QLineEdit* edit)
{
    // setText puts the cursor at the end even when the text stays the same, without a text change
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [edit](int, int neu) {
        if (neu != 0 && !edit->hasFocus())
            edit->setCursorPosition(0);
    });
}

int feldbreite(const QLineEdit* edit, const QStringList& texte)
{
    int breit = 0;
    for (const QString& t : texte)
        breit = std::max(breit, textbreite(edit->font(), t));
    return feldrand(edit, edit->font()) + breit + edit->width() - edit->contentsRect().width();
}

void einpassen(QLineEdit* edit, int kleinstePunkte)
{
    if (!edit->findChild<QObject*>(QStringLiteral("Einpassung"), Qt::FindDirectChildrenOnly))
        new Einpassung(edit, kleinstePunkte);
}

QLabel* zeichenzaehler(QLineEdit* edit, QWidget* parent, const QString& objectName)
{
    QLabel* l = plainLabel(QString(), parent, objectName);
    l->setFont(arial(8));
    // as wide as the full count in bold, so that the field beside it never moves
    l->setMinimumWidth(QFontMetrics(arial(8, true)).horizontalAdvance(QStringLiteral("%1/%1").arg(edit->maxLength())) + 2);
    const auto zeigen = [edit, l] {
        QString text = edit->text();
        // the field's limit counts code units: it may cut a character beyond the first plane in half
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            const int cursor = std::min(edit->cursorPosition(), int(text.size()) - 1);
            text.chop(1);
            edit->setText(text);
            edit->setCursorPosition(cursor);
        }
        // characters, not code units: an emoji is one
        const int laenge = int(text.toUcs4().size());
        const bool voll = laenge >= edit->maxLength() || text.size() >= edit->maxLength();
        l->setText(QStringLiteral("%1/%2").arg(laenge).arg(edit->maxLength()));
        QFont f = l->font();
        f.setBold(voll);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, voll ? DarkRed : QColor(0x70, 0x70, 0x70));
        l->setPalette(p);
    };
    QObject::connect(edit, &QLineEdit::textChanged, l, zeigen);
    zeigen();
    return l;
}

QPushButton* cornerButton(const QString& caption, const QString& objectName, QWidget* parent, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

bool drueckt(int taste) { return taste == Qt::Key_Space || taste == Qt::Key_Return || taste == Qt::Key_Enter; }

void fokusrahmen(QWidget* w, QPainter& p, const QColor& farbe)
{
    p.save();
    p.setPen(QPen(farbe, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(w->rect().adjusted(1, 1, -2, -2));
    p.restore();
}

void hinweisfenster(QWidget* w, int width, int height, const QString& text, const QString& textName, Qt::Alignment align)
{
    QLabel* label = ui::plainLabel(text, w, textName);
    label->setFont(ui::arial(18));
    // wider where the text needs it, so that it is never cut at the sides
    width = std::max(width, label->sizeHint().width() + 24 + 8);
    w->setFixedSize(width, height);
    faerben(w, Qt::white);

    QLabel* bar = ui::plainLabel(programm::kName, w, QStringLiteral("TextTitel"));
    bar->setFont(ui::arial(16));
    bar->setAlignment(Qt::AlignCenter);
    faerben(bar, ui::DarkRed, Qt::white);
    bar->setGeometry(width - 242, 0, 242, 34);

    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, ui::DarkRed);
    label->setPalette(lp);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(12, 38, width - 24, height - 44);
}

void zentrieren(QWidget* w, const QWidget* ueber)
{
    QRect area = ueber && ueber->isVisible() && ueber->width() > 10 ? ueber->frameGeometry()
                                                                   : QGuiApplication::primaryScreen()->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

void faerben(QWidget* w, const QColor& grund, const QColor& text)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, grund);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

void textfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::Text, farbe);
    w->setPalette(p);
}

} // namespace ui
