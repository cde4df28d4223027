// The main window's controls and the frames of its client area, found by their object names,
// for the tests that click through the window.
#pragma once

#include "app/Unit_Master.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "reports/Unit_Journal_Frame_Haupt.h"
#include "tests/support/Kind.h"

#include <QPushButton>
#include <QWidget>

// Gathers typed pointers to the main window's frames, tab widgets and buttons, so that tests can
// reach them through named fields instead of searching by name each time. The explicit constructor
// fills every field by passing the window and an object-name string to the `kind` template, with
// the pointer type given as the template argument. A default-constructed instance keeps every
// field null. The struct has no destructor and never deletes these pointers, so the window that
// was passed in keeps owning the widgets, and their lifetime is tied to it.
struct Mastersicht {
    // Leaves all fields at their nullptr initializers, so the struct can be declared before a
    // window exists and assigned from a filled instance later.
    Mastersicht() = default;
    // Explicit, so a bare QObject pointer never converts to a Mastersicht by accident. Each string
    // must match the widget's object name exactly, so renaming an object in the window also means
    // changing its string here. The lookups are independent of each other, so their order does not
    // matter.
    explicit Mastersicht(const QObject* master)
    {
        // The four client-area frames are looked up under their own frame class types, so tests
        // can use those frames' members without a cast.
        FFrame_Journal_Frame_Haupt = kind<TForm_Journal_Frame_Haupt>(master, "FFrame_Journal_Frame_Haupt");
        FFrame_System_Frame_System = kind<TFrame_System_Frame_System>(master, "FFrame_System_Frame_System");
        FFrame_System_Frame_Verwalten = kind<TForm_System_Frame_Verwalten>(master, "FFrame_System_Frame_Verwalten");
        FFrame_Buchung_Frame_Haupt = kind<TForm_Buchung_Frame_Haupt>(master, "FFrame_Buchung_Frame_Haupt");
        // RectTabMain is only a QWidget, so tests get plain widget access to it, such as
        // visibility or geometry.
        RectTabMain = kind<QWidget>(master, "RectTabMain");
        RectTabButtonBuchungen = kind<TTabKopf>(master, "RectTabButtonBuchungen");
        RectTabButtonJournale = kind<TTabKopf>(master, "RectTabButtonJournale");
        RectTabButtonWechseln = kind<TTabKopf>(master, "RectTabButtonWechseln");
        RectTabButtonDatensicherung = kind<TTabKopf>(master, "RectTabButtonDatensicherung");
        RectTabBuchungen = kind<QWidget>(master, "RectTabBuchungen");
        RectTabJournale = kind<QWidget>(master, "RectTabJournale");
        RectTabWechseln = kind<QWidget>(master, "RectTabWechseln");
        RectTabDatensicherung = kind<QWidget>(master, "RectTabDatensicherung");
        // Rect_Start and its two corner buttons are the only lookups outside the tab and frame
        // naming scheme, and the corner buttons are the only QPushButton fields.
        Rect_Start = kind<QWidget>(master, "Rect_Start");
        CornerButton_StartFiKo = kind<QPushButton>(master, "CornerButton_StartFiKo");
        CornerButton_Abbrech_Start = kind<QPushButton>(master, "CornerButton_Abbrech_Start");
        SpeedButtonBuchen = kind<TSpeedButton>(master, "SpeedButtonBuchen");
        SpeedButtonBuchungAbbrechen = kind<TSpeedButton>(master, "SpeedButtonBuchungAbbrechen");
        SpeedButtonBuchungAendern = kind<TSpeedButton>(master, "SpeedButtonBuchungAendern");
        SpeedButtonBuchungLoeschen = kind<TSpeedButton>(master, "SpeedButtonBuchungLoeschen");
        SpeedButtonBuchungstornieren = kind<TSpeedButton>(master, "SpeedButtonBuchungstornieren");
        SpeedButtonFinanzkonto = kind<TSpeedButton>(master, "SpeedButtonFinanzkonto");
        SpeedButtonKontenplan = kind<TSpeedButton>(master, "SpeedButtonKontenplan");
        SpeedButtonBuchungenSortieren = kind<TSpeedButton>(master, "SpeedButtonBuchungenSortieren");
        SpeedButtonFestschreiben = kind<TSpeedButton>(master, "SpeedButtonFestschreiben");
        SpeedButtonHelp = kind<TSpeedButton>(master, "SpeedButtonHelp");
        SpeedButtonBuchungenBeenden = kind<TSpeedButton>(master, "SpeedButtonBuchungenBeenden");
        SpeedButtonVermoegen = kind<TSpeedButton>(master, "SpeedButtonVermoegen");
        SpeedButtonGuV = kind<TSpeedButton>(master, "SpeedButtonGuV");
        SpeedButtonFinSalden = kind<TSpeedButton>(master, "SpeedButtonFinSalden");
        SpeedButtonFinJournale = kind<TSpeedButton>(master, "SpeedButtonFinJournale");
        SpeedButtonSaldenSalden = kind<TSpeedButton>(master, "SpeedButtonSaldenSalden");
        SpeedButtonJSachJournale = kind<TSpeedButton>(master, "SpeedButtonJSachJournale");
        SpeedButtonHauptbuch = kind<TSpeedButton>(master, "SpeedButtonHauptbuch");
        SpeedButtonKontenplanDrucken = kind<TSpeedButton>(master, "SpeedButtonKontenplanDrucken");
        SpeedButtonJournaleBeenden = kind<TSpeedButton>(master, "SpeedButtonJournaleBeenden");
        SpeedButtonBuchungsjahrNeu = kind<TSpeedButton>(master, "SpeedButtonBuchungsjahrNeu");
        SpeedButtonEroeffnungAktualisieren = kind<TSpeedButton>(master, "SpeedButtonEroeffnungAktualisieren");
        SpeedButtonBuchungsjahrWechseln = kind<TSpeedButton>(master, "SpeedButtonBuchungsjahrWechseln");
        SpeedButton_Wirtschaftsjahr = kind<TSpeedButton>(master, "SpeedButton_Wirtschaftsjahr");
        SpeedButtonNeuerVerein = kind<TSpeedButton>(master, "SpeedButtonNeuerVerein");
        SpeedButtonVereinWechseln = kind<TSpeedButton>(master, "SpeedButtonVereinWechseln");
        SpeedButtonJahrLoeschen = kind<TSpeedButton>(master, "SpeedButtonJahrLoeschen");
        SpeedButtonVereinLoeschen = kind<TSpeedButton>(master, "SpeedButtonVereinLoeschen");
        SpeedButtonVerwaltenBeenden = kind<TSpeedButton>(master, "SpeedButtonVerwaltenBeenden");
        SpeedButtonDatenSichern = kind<TSpeedButton>(master, "SpeedButtonDatenSichern");
        SpeedButtonWiederherstellen = kind<TSpeedButton>(master, "SpeedButtonWiederherstellen");
        SpeedButtonExport = kind<TSpeedButton>(master, "SpeedButtonExport");
        SpeedButtonUpdate = kind<TSpeedButton>(master, "SpeedButtonUpdate");
        SpeedButtonFernwartung = kind<TSpeedButton>(master, "SpeedButtonFernwartung");
        SpeedButtonSystemBeenden = kind<TSpeedButton>(master, "SpeedButtonSystemBeenden");
    }

    // Every field below has a lookup in the constructor, 51 of each. A new field needs both a
    // declaration here and a lookup line there; otherwise it stays nullptr even after the explicit
    // constructor runs.
    TForm_Journal_Frame_Haupt* FFrame_Journal_Frame_Haupt = nullptr;
    TFrame_System_Frame_System* FFrame_System_Frame_System = nullptr;
    TForm_System_Frame_Verwalten* FFrame_System_Frame_Verwalten = nullptr;
    TForm_Buchung_Frame_Haupt* FFrame_Buchung_Frame_Haupt = nullptr;
    QWidget* RectTabMain = nullptr;
    // Typed as TTabKopf rather than QWidget, so tests can use that type's own members on the tab
    // headers.
    TTabKopf* RectTabButtonBuchungen = nullptr;
    TTabKopf* RectTabButtonJournale = nullptr;
    TTabKopf* RectTabButtonWechseln = nullptr;
    TTabKopf* RectTabButtonDatensicherung = nullptr;
    QWidget* RectTabBuchungen = nullptr;
    QWidget* RectTabJournale = nullptr;
    QWidget* RectTabWechseln = nullptr;
    QWidget* RectTabDatensicherung = nullptr;
    QWidget* Rect_Start = nullptr;
    // These two buttons are QPushButton, so tests can use the standard Qt button API, such as
    // click(), on them directly.
    QPushButton* CornerButton_StartFiKo = nullptr;
    QPushButton* CornerButton_Abbrech_Start = nullptr;
    // The speed buttons keep the declaration order of their lookups, which makes it easier to
    // check a field against its constructor line.
    TSpeedButton* SpeedButtonBuchen = nullptr;
    TSpeedButton* SpeedButtonBuchungAbbrechen = nullptr;
    TSpeedButton* SpeedButtonBuchungAendern = nullptr;
    TSpeedButton* SpeedButtonBuchungLoeschen = nullptr;
    TSpeedButton* SpeedButtonBuchungstornieren = nullptr;
    TSpeedButton* SpeedButtonFinanzkonto = nullptr;
    TSpeedButton* SpeedButtonKontenplan = nullptr;
    TSpeedButton* SpeedButtonBuchungenSortieren = nullptr;
    TSpeedButton* SpeedButtonFestschreiben = nullptr;
    TSpeedButton* SpeedButtonHelp = nullptr;
    TSpeedButton* SpeedButtonBuchungenBeenden = nullptr;
    TSpeedButton* SpeedButtonVermoegen = nullptr;
    TSpeedButton* SpeedButtonGuV = nullptr;
    TSpeedButton* SpeedButtonFinSalden = nullptr;
    TSpeedButton* SpeedButtonFinJournale = nullptr;
    TSpeedButton* SpeedButtonSaldenSalden = nullptr;
    TSpeedButton* SpeedButtonJSachJournale = nullptr;
    TSpeedButton* SpeedButtonHauptbuch = nullptr;
    TSpeedButton* SpeedButtonKontenplanDrucken = nullptr;
    TSpeedButton* SpeedButtonJournaleBeenden = nullptr;
    TSpeedButton* SpeedButtonBuchungsjahrNeu = nullptr;
    TSpeedButton* SpeedButtonEroeffnungAktualisieren = nullptr;
    TSpeedButton* SpeedButtonBuchungsjahrWechseln = nullptr;
    TSpeedButton* SpeedButton_Wirtschaftsjahr = nullptr;
    TSpeedButton* SpeedButtonNeuerVerein = nullptr;
    TSpeedButton* SpeedButtonVereinWechseln = nullptr;
    TSpeedButton* SpeedButtonJahrLoeschen = nullptr;
    TSpeedButton* SpeedButtonVereinLoeschen = nullptr;
    TSpeedButton* SpeedButtonVerwaltenBeenden = nullptr;
    TSpeedButton* SpeedButtonDatenSichern = nullptr;
    TSpeedButton* SpeedButtonWiederherstellen = nullptr;
    TSpeedButton* SpeedButtonExport = nullptr;
    TSpeedButton* SpeedButtonUpdate = nullptr;
    TSpeedButton* SpeedButtonFernwartung = nullptr;
    TSpeedButton* SpeedButtonSystemBeenden = nullptr;
};
