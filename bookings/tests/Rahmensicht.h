// The booking frame's controls, found by their object names, for the tests that type into the
// frame and read what it shows.
#pragma once

#include "platform/ui_db/GridLink.h"
#include "tests/support/Kind.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

// A bundle of non-owning pointers into one booking frame, so a test looks each control up once and
// then reaches it by member. Nothing here deletes or checks a pointer, so a pointer is only usable
// while the object it points to lives.
struct Rahmensicht {
    // Leaves every member at its nullptr default; using any member of such a view before assigning
    // a looked-up one over it dereferences a null pointer.
    Rahmensicht() = default;
    // Fills each member by calling kind with the member's type and an object name spelled exactly
    // as the member, starting from rahmen. A control renamed in the frame needs its string here
    // changed too. The constructor is explicit, so a bare QObject pointer never turns into a
    // Rahmensicht by implicit conversion.
    explicit Rahmensicht(const QObject* rahmen)
    {
        // Containers are fetched as plain QWidget, so only QWidget calls are reachable through
        // these members.
        RectBase = kind<QWidget>(rahmen, "RectBase");
        RectTop = kind<QWidget>(rahmen, "RectTop");
        RectBuchungen = kind<QWidget>(rahmen, "RectBuchungen");
        RectGridBase = kind<QWidget>(rahmen, "RectGridBase");
        // These are the eleven QLineEdit lookups. Each has a LinkControlToField link with the same
        // suffix, looked up further down.
        EditBeleg = kind<QLineEdit>(rahmen, "EditBeleg");
        EditDatum = kind<QLineEdit>(rahmen, "EditDatum");
        EditBetrag = kind<QLineEdit>(rahmen, "EditBetrag");
        EditGegenkonto = kind<QLineEdit>(rahmen, "EditGegenkonto");
        EditBemerkung = kind<QLineEdit>(rahmen, "EditBemerkung");
        EditIdeellAnteil = kind<QLineEdit>(rahmen, "EditIdeellAnteil");
        EditWirtschaftlichAnteil = kind<QLineEdit>(rahmen, "EditWirtschaftlichAnteil");
        EditZweckAnteil = kind<QLineEdit>(rahmen, "EditZweckAnteil");
        EditVermoegenAnteil = kind<QLineEdit>(rahmen, "EditVermoegenAnteil");
        EditKontenbezeichnung = kind<QLineEdit>(rahmen, "EditKontenbezeichnung");
        EditFestgeschrieben = kind<QLineEdit>(rahmen, "EditFestgeschrieben");
        // This and Button_FinKtoWechsel are the two QPushButton lookups. A test can press either
        // through QAbstractButton::click().
        Button1Gegenkonto = kind<QPushButton>(rahmen, "Button1Gegenkonto");
        TextVerteilung = kind<QLabel>(rahmen, "TextVerteilung");
        // These four rectangles carry the same four suffixes as the Anteil edits above and the
        // Betrag2 labels after them.
        RectIdeell = kind<QWidget>(rahmen, "RectIdeell");
        RectWirtschaftlich = kind<QWidget>(rahmen, "RectWirtschaftlich");
        RectZweck = kind<QWidget>(rahmen, "RectZweck");
        RectVermoegen = kind<QWidget>(rahmen, "RectVermoegen");
        // Labels are read through QLabel::text(), so any amount a test compares here is compared
        // as a string.
        TextIdeellBetrag2 = kind<QLabel>(rahmen, "TextIdeellBetrag2");
        TextWirtschaftlichBetrag2 = kind<QLabel>(rahmen, "TextWirtschaftlichBetrag2");
        TextZweckBetrag2 = kind<QLabel>(rahmen, "TextZweckBetrag2");
        TextVermogenBetrag2 = kind<QLabel>(rahmen, "TextVermogenBetrag2");
        RectSaldeninfo = kind<QWidget>(rahmen, "RectSaldeninfo");
        Rect_Finkto = kind<QWidget>(rahmen, "Rect_Finkto");
        TextFinKto = kind<QLabel>(rahmen, "TextFinKto");
        Button_FinKtoWechsel = kind<QPushButton>(rahmen, "Button_FinKtoWechsel");
        TextBuchungsjahr = kind<QLabel>(rahmen, "TextBuchungsjahr");
        TextStatus1 = kind<QLabel>(rahmen, "TextStatus1");
        TextStatus2 = kind<QLabel>(rahmen, "TextStatus2");
        TextSortierung = kind<QLabel>(rahmen, "TextSortierung");
        TextSaldoZeile = kind<QLabel>(rahmen, "TextSaldoZeile");
        TextSaldoZeileBetrag = kind<QLabel>(rahmen, "TextSaldoZeileBetrag");
        TextSaldoGesamt = kind<QLabel>(rahmen, "TextSaldoGesamt");
        // The grid is held as QTableView, so a test reaches its cells through model() and index().
        // LinkGridTo1Buchungen below is a separate lookup.
        StringGridBuch = kind<QTableView>(rahmen, "StringGridBuch");
        // Held as a plain QWidget, so no navigator-specific calls are available through this
        // member.
        BindNavigatorBuch = kind<QWidget>(rahmen, "BindNavigatorBuch");
        RectangleStatus = kind<QWidget>(rahmen, "RectangleStatus");
        TextStatus = kind<QLabel>(rahmen, "TextStatus");
        // The link objects are found from rahmen the same way as the controls, by object name.
        LinkGridTo1Buchungen = kind<ui::GridLink>(rahmen, "LinkGridTo1Buchungen");
        LinkControlToFieldBeleg = kind<ui::FeldLink>(rahmen, "LinkControlToFieldBeleg");
        LinkControlToFieldDatum = kind<ui::FeldLink>(rahmen, "LinkControlToFieldDatum");
        LinkControlToFieldBetrag = kind<ui::FeldLink>(rahmen, "LinkControlToFieldBetrag");
        LinkControlToFieldGegenkonto = kind<ui::FeldLink>(rahmen, "LinkControlToFieldGegenkonto");
        LinkControlToFieldBemerkung = kind<ui::FeldLink>(rahmen, "LinkControlToFieldBemerkung");
        LinkControlToFieldIdeellAnteil = kind<ui::FeldLink>(rahmen, "LinkControlToFieldIdeellAnteil");
        LinkControlToFieldWirtschaftlichAnteil = kind<ui::FeldLink>(rahmen, "LinkControlToFieldWirtschaftlichAnteil");
        LinkControlToFieldZweckAnteil = kind<ui::FeldLink>(rahmen, "LinkControlToFieldZweckAnteil");
        LinkControlToFieldVermoegenAnteil = kind<ui::FeldLink>(rahmen, "LinkControlToFieldVermoegenAnteil");
        LinkControlToFieldKontenbezeichnung = kind<ui::FeldLink>(rahmen, "LinkControlToFieldKontenbezeichnung");
        // These are the five LinkPropertyToField lookups: four carry the share-amount suffixes and
        // one carries SaldoZeile. They are distinct from the LinkControlToField links that pair
        // with the edits.
        LinkPropertyToFieldIdeellBetrag = kind<ui::FeldLink>(rahmen, "LinkPropertyToFieldIdeellBetrag");
        LinkPropertyToFieldWirtschaftlichBetrag = kind<ui::FeldLink>(rahmen, "LinkPropertyToFieldWirtschaftlichBetrag");
        LinkPropertyToFieldZweckBetrag = kind<ui::FeldLink>(rahmen, "LinkPropertyToFieldZweckBetrag");
        LinkPropertyToFieldVermoegenBetrag = kind<ui::FeldLink>(rahmen, "LinkPropertyToFieldVermoegenBetrag");
        LinkControlToFieldFestgeschrieben = kind<ui::FeldLink>(rahmen, "LinkControlToFieldFestgeschrieben");
        LinkPropertyToFieldSaldoZeile = kind<ui::FeldLink>(rahmen, "LinkPropertyToFieldSaldoZeile");
    }

    // The default member initialisers set every pointer to null before any constructor body runs.
    // The explicit constructor then assigns all of them, in this same order.
    QWidget* RectBase = nullptr;
    QWidget* RectTop = nullptr;
    QWidget* RectBuchungen = nullptr;
    QWidget* RectGridBase = nullptr;
    QLineEdit* EditBeleg = nullptr;
    QLineEdit* EditDatum = nullptr;
    QLineEdit* EditBetrag = nullptr;
    QLineEdit* EditGegenkonto = nullptr;
    QLineEdit* EditBemerkung = nullptr;
    QLineEdit* EditIdeellAnteil = nullptr;
    QLineEdit* EditWirtschaftlichAnteil = nullptr;
    QLineEdit* EditZweckAnteil = nullptr;
    QLineEdit* EditVermoegenAnteil = nullptr;
    QLineEdit* EditKontenbezeichnung = nullptr;
    QLineEdit* EditFestgeschrieben = nullptr;
    QPushButton* Button1Gegenkonto = nullptr;
    QLabel* TextVerteilung = nullptr;
    QWidget* RectIdeell = nullptr;
    QWidget* RectWirtschaftlich = nullptr;
    QWidget* RectZweck = nullptr;
    QWidget* RectVermoegen = nullptr;
    QLabel* TextIdeellBetrag2 = nullptr;
    QLabel* TextWirtschaftlichBetrag2 = nullptr;
    QLabel* TextZweckBetrag2 = nullptr;
    QLabel* TextVermogenBetrag2 = nullptr;
    QWidget* RectSaldeninfo = nullptr;
    QWidget* Rect_Finkto = nullptr;
    QLabel* TextFinKto = nullptr;
    QPushButton* Button_FinKtoWechsel = nullptr;
    QLabel* TextBuchungsjahr = nullptr;
    QLabel* TextStatus1 = nullptr;
    QLabel* TextStatus2 = nullptr;
    QLabel* TextSortierung = nullptr;
    QLabel* TextSaldoZeile = nullptr;
    QLabel* TextSaldoZeileBetrag = nullptr;
    QLabel* TextSaldoGesamt = nullptr;
    QTableView* StringGridBuch = nullptr;
    QWidget* BindNavigatorBuch = nullptr;
    QWidget* RectangleStatus = nullptr;
    QLabel* TextStatus = nullptr;
    // This is the only ui::GridLink member; every other link is a ui::FeldLink.
    ui::GridLink* LinkGridTo1Buchungen = nullptr;
    ui::FeldLink* LinkControlToFieldBeleg = nullptr;
    ui::FeldLink* LinkControlToFieldDatum = nullptr;
    ui::FeldLink* LinkControlToFieldBetrag = nullptr;
    ui::FeldLink* LinkControlToFieldGegenkonto = nullptr;
    ui::FeldLink* LinkControlToFieldBemerkung = nullptr;
    ui::FeldLink* LinkControlToFieldIdeellAnteil = nullptr;
    ui::FeldLink* LinkControlToFieldWirtschaftlichAnteil = nullptr;
    ui::FeldLink* LinkControlToFieldZweckAnteil = nullptr;
    ui::FeldLink* LinkControlToFieldVermoegenAnteil = nullptr;
    ui::FeldLink* LinkControlToFieldKontenbezeichnung = nullptr;
    ui::FeldLink* LinkPropertyToFieldIdeellBetrag = nullptr;
    ui::FeldLink* LinkPropertyToFieldWirtschaftlichBetrag = nullptr;
    ui::FeldLink* LinkPropertyToFieldZweckBetrag = nullptr;
    ui::FeldLink* LinkPropertyToFieldVermoegenBetrag = nullptr;
    ui::FeldLink* LinkControlToFieldFestgeschrieben = nullptr;
    ui::FeldLink* LinkPropertyToFieldSaldoZeile = nullptr;
};
