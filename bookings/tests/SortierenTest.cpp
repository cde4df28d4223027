/*
 * Tests the sort dialog against the context's StringAktSort. Showing the dialog must check the
 * button of the stored order, OK must store the checked order and close the dialog, and cancelling
 * in either way must close it and keep the order. One dialog and one context serve all cases. An
 * empty value and the string BELEGNUMMER are both expected to show Schluessel and to be stored as
 * Sortierungen::Schluessel.
 */
#include "bookings/Unit_Buchung_Sortieren.h"
#include "core/Kontext.h"

#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

TEST(Sortieren, TheDialogShowsAndStoresOneOfTheThreeOrders)
{
    Kontext k;
    TForm_Buchung_Sortieren w(k);
    // Each case gives the order before show(), the button expected to be checked, the button
    // checked by hand (nullptr means none), and the order expected after OK. Member pointers let
    // one loop reach different buttons.
    const struct {
        QString vorher;
        QRadioButton* TForm_Buchung_Sortieren::*gezeigt;
        QRadioButton* TForm_Buchung_Sortieren::*gewaehlt;
        QString nachher;
    } faelle[] = {
        {QString(), &TForm_Buchung_Sortieren::RadioButtonSchluessel, nullptr, Sortierungen::Schluessel},
        {QStringLiteral("BELEGNUMMER"), &TForm_Buchung_Sortieren::RadioButtonSchluessel, nullptr, Sortierungen::Schluessel},
        {Sortierungen::Beleg, &TForm_Buchung_Sortieren::RadioButtonBelegnummer, nullptr, Sortierungen::Beleg},
        {Sortierungen::Datum, &TForm_Buchung_Sortieren::RadioButtonDatum, nullptr, Sortierungen::Datum},
        {Sortierungen::Datum, &TForm_Buchung_Sortieren::RadioButtonDatum, &TForm_Buchung_Sortieren::RadioButtonBelegnummer,
         Sortierungen::Beleg},
        {Sortierungen::Beleg, &TForm_Buchung_Sortieren::RadioButtonBelegnummer, &TForm_Buchung_Sortieren::RadioButtonSchluessel,
         Sortierungen::Schluessel},
        {Sortierungen::Schluessel, &TForm_Buchung_Sortieren::RadioButtonSchluessel, &TForm_Buchung_Sortieren::RadioButtonDatum,
         Sortierungen::Datum},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher.toStdString());
        // Set before show(), because the test expects show() to take the checked button from it.
        k.StringAktSort = f.vorher;
        w.show();
        EXPECT_TRUE((w.*f.gezeigt)->isChecked());
        if (f.gewaehlt)
            (w.*f.gewaehlt)->setChecked(true);
        w.CornerButtonOKClick();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(k.StringAktSort, f.nachher);
    }

    // "Abbrechen" and Escape keep the order
    k.StringAktSort = Sortierungen::Beleg;
    for (const std::function<void()>& ende : {std::function<void()>([&] { w.CornerButtonAbbrechenClick(); }),
                                              std::function<void()>([&] { w.reject(); })}) {
        w.show();
        // Datum is checked by hand before each ending, so a kept Beleg shows that the choice was
        // discarded.
        w.RadioButtonDatum->setChecked(true);
        ende();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(k.StringAktSort, Sortierungen::Beleg);
    }
}
