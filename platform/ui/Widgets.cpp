#include "platform/ui/Widgets.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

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

HelpPanel::HelpPanel(const QString& heading, const QStringList& paragraphs, int width, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("HelpPanel"));
    setFixedWidth(width);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Linen);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(10);

    m_heading = plainLabel(heading, this, QStringLiteral("TextHilfeUeberschrift"));
    m_heading->setFont(arial(14));
    m_heading->setWordWrap(true);
    m_heading->setAutoFillBackground(true);
    QPalette hp = m_heading->palette();
    hp.setColor(QPalette::Window, DarkRed);
    hp.setColor(QPalette::WindowText, Qt::white);
    m_heading->setPalette(hp);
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
    dialog->setWindowTitle(QStringLiteral("QOR Kassenlotse"));
    dialog->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setModal(true);
    dialog->setFixedSize(size);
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

QPushButton* cornerButton(const QString& caption, const QString& objectName, QWidget* parent, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

void hinweisfenster(QWidget* w, int width, int height, const QString& text, const QString& textName, Qt::Alignment align)
{
    w->setFixedSize(width, height);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);

    QLabel* bar = ui::plainLabel(QStringLiteral("QOR Kassenlotse"), w, QStringLiteral("TextTitel"));
    bar->setFont(ui::arial(16));
    bar->setAlignment(Qt::AlignCenter);
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, ui::DarkRed);
    bp.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(bp);
    bar->setGeometry(width - 242, 0, 242, 34);

    QLabel* label = ui::plainLabel(text, w, textName);
    label->setFont(ui::arial(18));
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

} // namespace ui
