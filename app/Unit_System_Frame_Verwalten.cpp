/*
 * Builds the help panel for the tab that manages booking years and clubs. A title and four
 * sections, each a heading with its paragraphs, go straight to the THilfeFrame base constructor.
 * The panel keeps no state of its own and needs no calls after construction.
 */
#include "app/Unit_System_Frame_Verwalten.h"

// The first section has an empty heading, so its paragraph stands as an untitled introduction. The
// leading spaces in the title are part of the shown text.
TForm_System_Frame_Verwalten::TForm_System_Frame_Verwalten(QWidget* parent)
    : THilfeFrame(
          QStringLiteral("   Buchungsjahre und Vereine verwalten"),
          {{QString(),
            {QStringLiteral("In diesem Bereich verwalten Sie die Buchungsjahre des geladenen Vereins und die Vereine, die im "
                            "QOR Kassenlotse registriert sind.")}},
           {QStringLiteral("Buchungsjahre verwalten"),
            {QStringLiteral("Mit „Neues Jahr anlegen“ legen Sie das nächste Buchungsjahr an. Die Schlusssalden der "
                            "Finanzkonten des alten Jahres werden dabei als Eröffnungssalden in das neue Jahr übernommen."),
             QStringLiteral("Mit „Jahr wechseln“ rufen Sie ein anderes Buchungsjahr des Vereins auf."),
             QStringLiteral("Wenn Sie nach dem Anlegen des neuen Jahres noch Buchungen im alten Jahr erfassen, übernehmen Sie "
                            "mit „Eröffnung aktualisieren“ die geänderten Schlusssalden als Eröffnungssalden in das neue Jahr. "
                            "Sind die Eröffnungsbuchungen bereits festgeschrieben, werden sie storniert und mit den neuen "
                            "Werten neu eingebucht.")}},
           {QStringLiteral("Vereine verwalten"),
            {QStringLiteral("Mit „Verein wechseln“ laden Sie einen anderen Verein, der im Programm registriert ist."),
             QStringLiteral("Mit „Neuen Verein registrieren“ nehmen Sie einen weiteren Verein in das Programm auf.")}},
           {QStringLiteral("Jahre und Vereine löschen"),
            {QStringLiteral("Achtung: „Buchungsjahr löschen“ und „Verein löschen“ können nicht rückgängig gemacht werden.")}}},
          parent)
{
    // The object name differs from the class name, so any lookup by object name must use this
    // string.
    setObjectName(QStringLiteral("FFrame_System_Frame_Verwalten"));
}
