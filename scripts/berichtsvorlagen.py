#!/usr/bin/env python3
"""Writes the thirty report templates into reports/Berichte/ (Windows-1252, CR LF).

The templates are the files the program reads and the designer edits; this script only keeps
the thirty variants of one layout consistent. Run it after changing a layout here:

    scripts/berichtsvorlagen.py
"""
import os

ZIEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'reports', 'Berichte')

DUNKELROT = '#8B0000'
HELLROT = '#F4E8E8'
GRAU = '#555555'
WEISS = '#FFFFFF'

BEREICHE = {
    'I': ('Ideell', 'Ideeller Bereich'),
    'W': ('Wirtschaftl.', 'Wirtschaftlicher Geschäftsbetrieb'),
    'Z': ('Zweckbetrieb', 'Zweckbetrieb'),
    'V': ('Vermögensv.', 'Vermögensverwaltung'),
}
STUFEN = {'0': [], '2': ['I', 'W'], '4': ['I', 'W', 'Z', 'V']}


def q(text):
    return '"' + text.replace('"', '""') + '"'


def buchungen(bereich=''):
    """The number of bookings of a group (or of the named band) with its noun: "1 Buchung", "2 Buchungen"."""
    return "[COUNT(%s)] [IIF(COUNT(%s) = 1, 'Buchung', 'Buchungen')]" % (bereich, bereich)


def betrag(inhalt):
    """A text that is one amount: a booking's amount, a sum or a balance."""
    return inhalt.startswith('[') and inhalt.endswith(']') and ('BETRAG' in inhalt or 'TOT_' in inhalt)


def zahl(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return s if s else '0'


class Spalte:
    def __init__(self, kopf, breite, zeile='', rechts=False, mitte=False):
        self.kopf, self.breite, self.zeile = kopf, breite, zeile
        self.rechts, self.mitte = rechts, mitte
        self.x = 0
        self.einzug = 0


def anordnen(spalten, breite):
    x = 0
    vorher = None
    for s in spalten:
        s.x = x
        x += s.breite
        # A text right after a right-aligned number keeps some room from it; so does an amount
        # after an amount, so that two figures of ten millions never touch.
        if vorher and vorher.rechts and not (s.rechts or s.mitte):
            s.einzug = 2
        elif vorher and vorher.rechts and s.rechts:
            s.einzug = 1
        vorher = s
    assert abs(x - breite) < 0.01, (x, breite, [s.kopf for s in spalten])
    return {s.kopf: s for s in spalten}


class Vorlage:
    def __init__(self, name, quer):
        self.name = name
        self.quer = quer
        self.breite = 277 if quer else 190
        self.zeilen = [
            '# ' + name + ': Berichtsvorlage des Kassenlotsen.',
            'report version=1',
            'page orientation=%s left=10 top=10 right=10 bottom=10' % ('landscape' if quer else 'portrait'),
            'font family="Arial" size=8',
        ]

    def z(self, zeile, tiefe=0):
        self.zeilen.append('  ' * tiefe + zeile)

    def text(self, x, y, w, h, inhalt, tiefe=1, **art):
        # An amount of ten million and more takes a smaller type rather than run into the
        # column beside it; the engine never cuts a figure.
        if art.get('align') == 'right' and betrag(inhalt):
            art.setdefault('shrink', 7)
        teile = ['text x=%s y=%s w=%s h=%s' % (zahl(x), zahl(y), zahl(w), zahl(h))]
        for k in ('size', 'color', 'fill', 'align', 'valign', 'frame', 'framecolor', 'maxlines', 'shrink'):
            if k in art:
                teile.append('%s=%s' % (k, zahl(art[k]) if isinstance(art[k], (int, float)) else art[k]))
        for k in ('bold', 'italic', 'wrap', 'grow'):
            if art.get(k):
                teile.append(k)
        teile.append('text=' + q(inhalt))
        self.z(' '.join(teile), tiefe)

    def linie(self, x1, y, x2, breite=0.2, tiefe=1):
        self.z('line x1=%s y1=%s x2=%s y2=%s width=%s' % (zahl(x1), zahl(y), zahl(x2), zahl(y), zahl(breite)), tiefe)

    def zelle(self, s, y, h, inhalt, tiefe=2, **art):
        if s.rechts:
            art.setdefault('align', 'right')
        elif s.mitte:
            art.setdefault('align', 'center')
        self.text(s.x + s.einzug, y, s.breite - s.einzug, h, inhalt, tiefe, **art)

    # --- the bands every template has ----------------------------------------------------

    def titel(self, ueberschrift, links, rechts):
        """links and rechts: up to two lines each under the heading."""
        self.z('title height=29')
        w = self.breite
        self.text(0, 0, w, 9, ueberschrift, size=15, bold=True, color=DUNKELROT)
        # A long club name (up to 70 characters) takes a second line, then a smaller type, and
        # only then ends with "…"; what stands below it moves down.
        links_breite = w * 0.55
        self.text(0, 10, links_breite, 6, '[Vereinsdaten.VEREINSNAME]', size=11, bold=True, wrap=True, grow=True,
                  maxlines=2, shrink=7)
        self.text(0, 16, links_breite, 5, 'Vereinsnummer [Vereinsdaten.VEREINSNUMMER]', size=9)
        for i, t in enumerate(rechts):
            self.text(links_breite, 10 + 6 * i, w - links_breite, 6 if i == 0 else 5, t, size=11 if i == 0 else 9,
                      bold=(i == 0), align='right', shrink=7)
        for t in links:
            self.text(0, 21.5, w, 4.5, t, size=8, color=GRAU, shrink=7)
        self.linie(0, 27, w, 0.4)

    def seitenkopf(self, spalten):
        self.z('pageheader height=7')
        for s in spalten:
            art = dict(bold=True, fill=DUNKELROT, color=WEISS)
            if s.rechts:
                art['align'] = 'right'
            elif s.mitte:
                art['align'] = 'center'
            if s.einzug:
                self.text(s.x, 0, s.einzug, 6, '', fill=DUNKELROT)
            self.text(s.x + s.einzug, 0, s.breite - s.einzug, 6, s.kopf, shrink=6.5, **art)

    def seitenfuss(self, berichtsname):
        self.z('pagefooter height=9')
        w = self.breite
        self.linie(0, 1.5, w)
        # The report's name first, then the club: a long club name (up to 70 characters) goes on
        # on a second line, then takes a smaller type; it is printed whole.
        self.text(0, 2.5, w * 0.62, 6.5, berichtsname + ' · Vereinsnummer [Vereinsdaten.VEREINSNUMMER] · [Vereinsdaten.VEREINSNAME]',
                  size=7, color=GRAU, wrap=True, maxlines=2, shrink=6)
        self.text(w * 0.62, 2.5, w * 0.18, 6.5, 'Erstellt am [Date]', size=7, color=GRAU, align='center')
        self.text(w * 0.8, 2.5, w * 0.2, 6.5, 'Seite [Page#] von [TotalPages#]', size=7, align='right')

    def schreiben(self):
        pfad = os.path.join(ZIEL, self.name)
        with open(pfad, 'w', encoding='cp1252', newline='\r\n') as f:
            f.write('\n'.join(self.zeilen) + '\n')


def bereichstext(stufe):
    if stufe == '2':
        return 'mit den Vereinsbereichen ideell (I) und wirtschaftlich (W)'
    if stufe == '4':
        return 'mit den Vereinsbereichen I, W, Z und V'
    return ''


def bereichsspalten(stufe, breite, zeile):
    return [Spalte(BEREICHE[b][0], breite, zeile % b if zeile else '', rechts=True) for b in STUFEN[stufe]]


def summenzeile(v, spalten, y, h, werte, tiefe=2, **art):
    """werte: column heading -> expression text."""
    for kopf, inhalt in werte.items():
        v.zelle(spalten[kopf], y, h, inhalt, tiefe, **art)


def aufteilung(v, y, paare, tiefe=2):
    """A line of label and amount pairs over the whole width, small and grey."""
    w = v.breite / len(paare)
    for i, (label, inhalt) in enumerate(paare):
        v.text(i * w, y, w * 0.5, 4.5, label, tiefe, size=7, color=GRAU)
        v.text(i * w + w * 0.5, y, w * 0.45, 4.5, inhalt, tiefe, size=7, color=GRAU, align='right')


# --- the empty start page ------------------------------------------------------------------

def leer():
    v = Vorlage('leer.fr3', False)
    v.zeilen.insert(1, '# Die leere Startseite des Berichtsbereichs.')
    v.schreiben()


# --- chart of accounts -----------------------------------------------------------------------

def kontenplan():
    v = Vorlage('Kontenplan.fr3', False)
    sp = [Spalte('Konto', 18, '[Kontenplan.KONTONUMMER]', rechts=True),
          Spalte('Kontenbezeichnung', 70, '[Kontenplan.KONTENBEZEICHNUNG]'),
          Spalte('Vereinsbereich', 52, '[Kontenplan.VEREINSBEREICH_LANG]'),
          Spalte('Kürzel', 16, '[Kontenplan.VEREINSBEREICH_KURZ]', mitte=True),
          Spalte('Status', 34, '[Kontenplan.STATUS]')]
    s = anordnen(sp, v.breite)
    v.titel('Kontenplan', ['Verein mit [Kontenplan.ANZAHL_BEREICHE] Vereinsbereichen'],
            ['Buchungsjahr [Kontenplan.JAHR]'])
    v.seitenkopf(sp)
    v.z('data name=Konten dataset=Kontenplan')
    # In the order of the account numbers the area codes come in runs (F, I, ..., A, S).
    v.z('groupheader name=Bereich key="Kontenplan.VEREINSBEREICH_KURZ" height=8'
        ' outline="[Kontenplan.VEREINSBEREICH_LANG]" repeat', 1)
    v.text(0, 1.5, v.breite, 6, 'Bereich [Kontenplan.VEREINSBEREICH_KURZ]: [Kontenplan.VEREINSBEREICH_LANG]', 2,
           bold=True, color=DUNKELROT, fill=HELLROT)
    v.z('detail height=5', 1)
    for c in sp:
        v.zelle(c, 0, 5, c.zeile)
    v.z('groupfooter height=7', 1)
    v.linie(0, 0.5, v.breite, tiefe=2)
    v.text(s['Kontenbezeichnung'].x, 1, 70, 5, 'Konten im Bereich', 2, bold=True)
    v.zelle(s['Konto'], 1, 5, '[COUNT()]', bold=True)
    v.z('summary height=12')
    v.linie(0, 2, v.breite, 0.4)
    v.text(s['Kontenbezeichnung'].x, 3.5, 70, 6, 'Konten insgesamt', bold=True)
    v.text(s['Konto'].x, 3.5, s['Konto'].breite, 6, '[COUNT(Konten)]', bold=True, align='right')
    v.seitenfuss('Kontenplan')
    v.schreiben()


# --- general ledger ----------------------------------------------------------------------------

def hauptbuch():
    v = Vorlage('Hauptbuch.fr3', True)
    sp = [Spalte('Nr.', 14, '[Buchungen.SCHLUESSEL]', rechts=True),
          Spalte('Beleg', 16, '[Buchungen.BELEGNUMMER]', rechts=True),
          Spalte('Datum', 18, '[Buchungen.DATUM]', mitte=True),
          Spalte('Buchungstext', 52, '[Buchungen.BEMERKUNG]'),
          Spalte('Gegenkonto', 48, '[Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]'),
          Spalte('Betrag', 22, '[Buchungen.BETRAG]', rechts=True),
          Spalte('Storno', 13, '[Buchungen.STORNOSCHLUESSEL]', rechts=True),
          Spalte('Erfasst von, am', 47, '[Buchungen.ANGELEGT_VON] [Buchungen.ANGELEGT_DATUM] [Buchungen.ANGELEGT_ZEIT]'),
          Spalte('Festgeschrieben von, am', 47,
                 '[Buchungen.FESTGESCHRIEBEN_VON] [Buchungen.FESTGESCHRIEBEN_DATUM] [Buchungen.FESTGESCHRIEBEN_ZEIT]')]
    s = anordnen(sp, v.breite)
    v.titel('Hauptbuch', ['Alle Buchungen des Jahres, auch stornierte Buchungen und ihre Stornobuchungen (Spalte Storno)'],
            ['Buchungsjahr [Vereinsdaten.AKT_JAHR]', 'nach Finanzkonten, Belegen und Datum'])
    v.seitenkopf(sp)
    v.z('data name=Hauptbuch dataset=Buchungen')
    v.z('groupheader name=Konto key="Buchungen.FINANZKONTONUMMER" height=8'
        ' outline="[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]" repeat', 1)
    v.text(0, 1.5, v.breite, 6, 'Finanzkonto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]', 2,
           bold=True, color=DUNKELROT, fill=HELLROT)
    v.z('detail height=4.5', 1)
    for c in sp:
        v.zelle(c, 0, 4.5, c.zeile)
    v.z('groupfooter height=8', 1)
    v.linie(s['Betrag'].x, 0.5, s['Betrag'].x + s['Betrag'].breite, tiefe=2)
    v.text(s['Buchungstext'].x, 1, 100, 5, 'Summe Finanzkonto [Buchungen.FINANZKONTONUMMER] (%s)' % buchungen(), 2, bold=True)
    v.zelle(s['Betrag'], 1, 5, '[SUM(Buchungen.BETRAG)]', bold=True)
    v.z('summary height=12')
    v.linie(0, 2, v.breite, 0.4)
    v.text(s['Buchungstext'].x, 3.5, 100, 6, 'Summe aller Buchungen (%s)' % buchungen('Hauptbuch'), bold=True)
    v.text(s['Betrag'].x, 3.5, s['Betrag'].breite, 6, '[SUM(Buchungen.BETRAG, Hauptbuch)]', bold=True, align='right')
    v.seitenfuss('Hauptbuch')
    v.schreiben()


# --- income statement by area ----------------------------------------------------------------------

def guv(anzahl):
    bereiche = ['I', 'V', 'Z', 'W'] if anzahl == 4 else ['I', 'W']
    v = Vorlage('Abschluss_GuV_%d.fr3' % anzahl, False)
    sp = [Spalte('Konto', 18, rechts=True), Spalte('Bezeichnung', 112), Spalte('Buchungen', 20, rechts=True),
          Spalte('Betrag', 40, rechts=True)]
    s = anordnen(sp, v.breite)
    v.titel('Gewinn- und Verlustrechnung',
            ['Einnahmen und Ausgaben je Vereinsbereich; Umbuchungen und Kontoeröffnungen zählen nicht mit.'],
            ['Buchungsjahr [Vereinsdaten.AKT_JAHR]', 'nach %d Vereinsbereichen' % anzahl])
    v.seitenkopf(sp)
    for b in bereiche:
        lang = BEREICHE[b][1]
        for art, spalte in (('Einnahmen', b + '_BETRAG_EINNAHMEN'), ('Ausgaben', b + '_BETRAG_AUSGABEN')):
            band = '%s_%s' % (b, 'Ein' if art == 'Einnahmen' else 'Aus')
            v.z('data name=%s dataset=Buchungen filter="Buchungen.%s <> 0" sort="GEGENKONTONUMMER"' % (band, spalte))
            v.z('groupheader name=%s_Abschnitt key="\'%s\'" height=10 outline="%s – %s" repeat' % (band, band, lang, art), 1)
            v.text(0, 2.5, v.breite, 6.5, '%s – %s' % (lang, art), 2, size=10, bold=True, color=DUNKELROT, fill=HELLROT)
            v.z('groupheader name=%s_Konto key="Buchungen.GEGENKONTONUMMER" height=0' % band, 1)
            v.z('detail height=0', 1)
            v.z('groupfooter height=5', 1)
            v.zelle(s['Konto'], 0, 5, '[Buchungen.GEGENKONTONUMMER]')
            v.zelle(s['Bezeichnung'], 0, 5, '[Buchungen.GEGENKONTOBEZEICHNUNG]')
            v.zelle(s['Buchungen'], 0, 5, '[COUNT()]')
            v.zelle(s['Betrag'], 0, 5, '[SUM(Buchungen.%s)]' % spalte)
            hoehe = 14 if art == 'Ausgaben' else 7
            v.z('groupfooter height=%d' % hoehe, 1)
            v.linie(s['Betrag'].x, 0.5, v.breite, tiefe=2)
            v.text(s['Bezeichnung'].x, 1, 112, 5, 'Summe %s %s' % (art, lang), 2, bold=True)
            v.zelle(s['Betrag'], 1, 5, '[SUM(Buchungen.%s)]' % spalte, bold=True)
            if art == 'Ausgaben':
                v.text(s['Bezeichnung'].x, 7, 112, 5.5, 'Ergebnis %s' % lang, 2, bold=True, color=DUNKELROT)
                v.zelle(s['Betrag'], 7, 5.5, '[SUM(Buchungen.%s_BETRAG_EINNAHMEN, %s_Ein) + SUM(Buchungen.%s)]' % (b, b, spalte),
                        bold=True, color=DUNKELROT)
    # The overview of every area, also of areas without bookings.
    tab = [Spalte('Vereinsbereich', 70), Spalte('Einnahmen', 40, rechts=True), Spalte('Ausgaben', 40, rechts=True),
           Spalte('Ergebnis', 40, rechts=True)]
    t = anordnen(tab, v.breite)
    zeilen = len(bereiche)
    v.z('summary height=%s' % zahl(22 + 6 * zeilen + 8))
    v.text(0, 3, v.breite, 7, 'Ergebnis nach Vereinsbereichen', size=11, bold=True, color=DUNKELROT)
    for c in tab:
        if c.einzug:
            v.text(c.x, 11, c.einzug, 6, '', fill=DUNKELROT)
        v.zelle(c, 11, 6, c.kopf, 1, bold=True, fill=DUNKELROT, color=WEISS)
    ein = lambda b: 'SUM(Buchungen.%s_BETRAG_EINNAHMEN, %s_Ein)' % (b, b)
    aus = lambda b: 'SUM(Buchungen.%s_BETRAG_AUSGABEN, %s_Aus)' % (b, b)
    for i, b in enumerate(bereiche):
        y = 17 + 6 * i
        v.zelle(t['Vereinsbereich'], y, 6, '%s (%s)' % (BEREICHE[b][1], b), 1)
        v.zelle(t['Einnahmen'], y, 6, '[%s]' % ein(b), 1)
        v.zelle(t['Ausgaben'], y, 6, '[%s]' % aus(b), 1)
        v.zelle(t['Ergebnis'], y, 6, '[%s + %s]' % (ein(b), aus(b)), 1)
    y = 17 + 6 * zeilen
    v.linie(0, y + 0.5, v.breite, 0.4)
    alle_ein = ' + '.join(ein(b) for b in bereiche)
    alle_aus = ' + '.join(aus(b) for b in bereiche)
    v.zelle(t['Vereinsbereich'], y + 1, 6, 'Gesamtergebnis', 1, bold=True)
    v.zelle(t['Einnahmen'], y + 1, 6, '[%s]' % alle_ein, 1, bold=True)
    v.zelle(t['Ausgaben'], y + 1, 6, '[%s]' % alle_aus, 1, bold=True)
    v.zelle(t['Ergebnis'], y + 1, 6, '[%s + %s]' % (alle_ein, alle_aus), 1, bold=True)
    v.seitenfuss('Gewinn- und Verlustrechnung')
    v.schreiben()


# --- asset statement ----------------------------------------------------------------------------------

def vermoegen():
    v = Vorlage('Abschluss_Vermoegen.fr3', False)
    sp = [Spalte('Konto', 14, '', rechts=True), Spalte('Bezeichnung', 36), Spalte('Anfangsbestand', 25, rechts=True),
          Spalte('Einnahmen', 22, rechts=True), Spalte('Ausgaben', 22, rechts=True), Spalte('Umbuchungen', 24, rechts=True),
          Spalte('Veränderung', 23, rechts=True), Spalte('Endbestand', 24, rechts=True)]
    s = anordnen(sp, v.breite)
    v.titel('Vermögensaufstellung', ['Anfangsbestand, Veränderung und Endbestand jedes Finanzkontos'],
            ['Buchungsjahr [Vereinsdaten.AKT_JAHR]', 'Finanzkonten (Kasse, Bank, Sparbuch)'])
    v.seitenkopf(sp)
    summen = lambda band: {
        'Anfangsbestand': '[SUM(Buchungen.BETRAG_EROEFFNUNG%s)]' % band,
        'Einnahmen': '[SUM(Buchungen.BETRAG_EINNAHMEN%s)]' % band,
        'Ausgaben': '[SUM(Buchungen.BETRAG_AUSGABEN%s)]' % band,
        'Umbuchungen': '[SUM(Buchungen.BETRAG_UMBUCHUNG%s)]' % band,
        'Veränderung': '[SUM(Buchungen.BETRAG_ZUWACHS%s)]' % band,
        'Endbestand': '[SUM(Buchungen.BETRAG_EROEFFNUNG%s) + SUM(Buchungen.BETRAG_ZUWACHS%s)]' % (band, band),
    }
    v.z('data name=Vermoegen dataset=Buchungen')
    v.z('groupheader name=Konto key="Buchungen.FINANZKONTONUMMER" height=0'
        ' outline="[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]"', 1)
    v.z('detail height=0', 1)
    v.z('groupfooter height=5.5', 1)
    v.zelle(s['Konto'], 0, 5.5, '[Buchungen.FINANZKONTONUMMER]')
    v.zelle(s['Bezeichnung'], 0, 5.5, '[Buchungen.FINANZKONTO_BEZEICHNUNG]')
    summenzeile(v, s, 0, 5.5, summen(''))
    v.z('summary height=28')
    v.linie(0, 1, v.breite, 0.4)
    v.zelle(s['Bezeichnung'], 2, 6, 'Vermögen des Vereins', 1, bold=True)
    summenzeile(v, s, 2, 6, summen(', Vermoegen'), 1, bold=True)
    v.text(s['Bezeichnung'].x, 11, 120, 5, 'Überschuss der Einnahmen über die Ausgaben')
    v.zelle(s['Endbestand'], 11, 5, '[SUM(Buchungen.BETRAG_EINNAHMEN, Vermoegen) + SUM(Buchungen.BETRAG_AUSGABEN, Vermoegen)]', 1)
    v.text(s['Bezeichnung'].x, 16, 120, 5, 'Saldo der Umbuchungen zwischen den Finanzkonten')
    v.zelle(s['Endbestand'], 16, 5, '[SUM(Buchungen.BETRAG_UMBUCHUNG, Vermoegen)]', 1)
    v.text(s['Bezeichnung'].x, 21, 120, 5, 'Veränderung des Vermögens im Buchungsjahr', bold=True)
    v.zelle(s['Endbestand'], 21, 5, '[SUM(Buchungen.BETRAG_ZUWACHS, Vermoegen)]', 1, bold=True)
    v.seitenfuss('Vermögensaufstellung')
    v.schreiben()


# --- journals of the ledger accounts -------------------------------------------------------------------

def journal_sach(stufe, umfang):
    quer = stufe != '0'
    v = Vorlage('Journal_Sach_%s_%s.fr3' % (stufe, umfang), quer)
    if stufe == '0':
        sp = [Spalte('Datum', 17, '[Buchungen.DATUM]', mitte=True), Spalte('Beleg', 15, '[Buchungen.BELEGNUMMER]', rechts=True),
              Spalte('Buchungstext', 55, '[Buchungen.BEMERKUNG]'),
              Spalte('Finanzkonto', 31, '[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]')]
        betraege = (24, 24, 24)
        bereich = 0
    elif stufe == '2':
        sp = [Spalte('Datum', 18, '[Buchungen.DATUM]', mitte=True), Spalte('Beleg', 16, '[Buchungen.BELEGNUMMER]', rechts=True),
              Spalte('Buchungstext', 70, '[Buchungen.BEMERKUNG]'),
              Spalte('Finanzkonto', 47, '[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]')]
        betraege = (25, 25, 26)
        bereich = 25
    else:
        sp = [Spalte('Datum', 18, '[Buchungen.DATUM]', mitte=True), Spalte('Beleg', 15, '[Buchungen.BELEGNUMMER]', rechts=True),
              Spalte('Buchungstext', 52, '[Buchungen.BEMERKUNG]'),
              Spalte('Finanzkonto', 40, '[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]')]
        betraege = (24, 24, 24)
        bereich = 20
    sp += [Spalte('Einnahmen', betraege[0], '[Buchungen.BETRAG_EINNAHMEN]', rechts=True),
           Spalte('Ausgaben', betraege[1], '[Buchungen.BETRAG_AUSGABEN]', rechts=True),
           Spalte('Saldo', betraege[2], '[RUNSUM(Buchungen.BETRAG, Konto)]', rechts=True)]
    sp += bereichsspalten(stufe, bereich, '[Buchungen.%s_BETRAG]')
    s = anordnen(sp, v.breite)
    rechts = ['Zeitraum: [Vereinsdaten.DEFCHAR1]']
    if umfang == 'Einzel':
        rechts.append('Sachkonto [Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]')
    else:
        rechts.append('alle bebuchten Sachkonten')
    v.titel('Sachkontenjournal', [bereichstext(stufe) or 'Einnahmen und Ausgaben der Sachkonten'], rechts)
    v.seitenkopf(sp)
    band = 'Journal'
    v.z('data name=%s dataset=Buchungen' % band)
    v.z('groupheader name=Konto key="Buchungen.GEGENKONTONUMMER" height=8'
        ' outline="[Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]" repeat', 1)
    v.text(0, 1.5, v.breite, 6, 'Sachkonto [Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]', 2,
           bold=True, color=DUNKELROT, fill=HELLROT)
    v.z('detail height=4.5', 1)
    for c in sp:
        v.zelle(c, 0, 4.5, c.zeile)
    werte = lambda scope: dict([('Einnahmen', '[SUM(Buchungen.BETRAG_EINNAHMEN%s)]' % scope),
                                ('Ausgaben', '[SUM(Buchungen.BETRAG_AUSGABEN%s)]' % scope),
                                ('Saldo', '[SUM(Buchungen.BETRAG%s)]' % scope)]
                               + [(BEREICHE[b][0], '[SUM(Buchungen.%s_BETRAG%s)]' % (b, scope)) for b in STUFEN[stufe]])
    erstes = s['Einnahmen'].x
    v.z('groupfooter height=8', 1)
    v.linie(erstes, 0.5, v.breite, tiefe=2)
    v.text(s['Buchungstext'].x, 1, erstes - s['Buchungstext'].x, 5,
           'Summe Sachkonto [Buchungen.GEGENKONTONUMMER] (%s)' % buchungen(), 2, bold=True)
    summenzeile(v, s, 1, 5, werte(''), bold=True)
    if umfang == 'Gesamt':
        v.z('summary height=12')
        v.linie(0, 2, v.breite, 0.4)
        v.text(s['Buchungstext'].x, 3.5, erstes - s['Buchungstext'].x, 6,
               'Summe aller Sachkonten (%s)' % buchungen(band), bold=True)
        summenzeile(v, s, 3.5, 6, werte(', ' + band), 1, bold=True)
    v.seitenfuss('Sachkontenjournal')
    v.schreiben()


def salden_sach(stufe):
    quer = stufe != '0'
    v = Vorlage('Salden_Sach_%s_Gesamt.fr3' % stufe, quer)
    breiten = {'0': (15, 69, 18, 29, 29, 30, 0), '2': (15, 114, 18, 26, 26, 26, 26), '4': (15, 68, 18, 25, 25, 26, 25)}[stufe]
    sp = [Spalte('Konto', breiten[0], rechts=True), Spalte('Bezeichnung', breiten[1]), Spalte('Buchungen', breiten[2], rechts=True),
          Spalte('Einnahmen', breiten[3], rechts=True), Spalte('Ausgaben', breiten[4], rechts=True),
          Spalte('Saldo', breiten[5], rechts=True)]
    sp += bereichsspalten(stufe, breiten[6], '')
    s = anordnen(sp, v.breite)
    v.titel('Saldenliste der Sachkonten', [bereichstext(stufe) or 'Einnahmen-Überschuss-Rechnung nach Sachkonten'],
            ['Zeitraum: [Vereinsdaten.DEFCHAR1]', 'Einnahmen-Überschuss-Rechnung'])
    v.seitenkopf(sp)
    werte = lambda scope: dict([('Buchungen', '[COUNT(%s)]' % scope.lstrip(', ')),
                                ('Einnahmen', '[SUM(Buchungen.BETRAG_EINNAHMEN%s)]' % scope),
                                ('Ausgaben', '[SUM(Buchungen.BETRAG_AUSGABEN%s)]' % scope),
                                ('Saldo', '[SUM(Buchungen.BETRAG%s)]' % scope)]
                               + [(BEREICHE[b][0], '[SUM(Buchungen.%s_BETRAG%s)]' % (b, scope)) for b in STUFEN[stufe]])
    v.z('data name=Salden dataset=Buchungen')
    v.z('groupheader name=Konto key="Buchungen.GEGENKONTONUMMER" height=0'
        ' outline="[Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]"', 1)
    v.z('detail height=0', 1)
    v.z('groupfooter height=5.5', 1)
    v.zelle(s['Konto'], 0, 5.5, '[Buchungen.GEGENKONTONUMMER]')
    v.zelle(s['Bezeichnung'], 0, 5.5, '[Buchungen.GEGENKONTOBEZEICHNUNG]')
    summenzeile(v, s, 0, 5.5, werte(''))
    v.z('summary height=18')
    v.linie(0, 1, v.breite, 0.4)
    v.zelle(s['Bezeichnung'], 2, 6, 'Summe aller Sachkonten', 1, bold=True)
    summenzeile(v, s, 2, 6, werte(', Salden'), 1, bold=True)
    v.text(s['Bezeichnung'].x, 10, s['Saldo'].x - s['Bezeichnung'].x, 6,
           'Ergebnis des Zeitraums (Einnahmen abzüglich Ausgaben)', bold=True, color=DUNKELROT)
    v.zelle(s['Saldo'], 10, 6, '[SUM(Buchungen.BETRAG, Salden)]', 1, bold=True, color=DUNKELROT)
    v.seitenfuss('Saldenliste der Sachkonten')
    v.schreiben()


# --- journals of the financial accounts -------------------------------------------------------------------

def journal_finanz(stufe, umfang, salden):
    quer = stufe != '0'
    name = 'Journal_Finanz_%s_%s%s.fr3' % (stufe, umfang, '_mit_Salden' if salden else '')
    v = Vorlage(name, quer)
    breiten = {'0': (17, 15, 56, 52, 24, 0, 26), '2': (18, 16, 70, 65, 26, 27, 28), '4': (18, 15, 58, 52, 24, 22, 22)}[stufe]
    saldo = '[Buchungen.TOT_LINE + RUNSUM(Buchungen.BETRAG, Konto)]' if salden else '[RUNSUM(Buchungen.BETRAG, Konto)]'
    sp = [Spalte('Datum', breiten[0], '[Buchungen.DATUM]', mitte=True),
          Spalte('Beleg', breiten[1], '[Buchungen.BELEGNUMMER]', rechts=True),
          Spalte('Buchungstext', breiten[2], '[Buchungen.BEMERKUNG]'),
          Spalte('Gegenkonto', breiten[3], '[Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]'),
          Spalte('Betrag', breiten[4], '[Buchungen.BETRAG]', rechts=True)]
    sp += bereichsspalten(stufe, breiten[5], '[Buchungen.%s_BETRAG]')
    sp += [Spalte('Saldo', breiten[6], saldo, rechts=True)]
    s = anordnen(sp, v.breite)
    rechts = ['Zeitraum: [Vereinsdaten.DEFCHAR1]']
    if umfang == 'Einzel':
        rechts.append('Finanzkonto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]')
    else:
        rechts.append('alle Finanzkonten')
    hinweis = [bereichstext(stufe)] if stufe != '0' else []
    hinweis.append('mit Anfangsbestand vor und Endbestand am Ende des Zeitraums' if salden
                   else 'Zeitraum ab Beginn des Wirtschaftsjahres, mit der Kontoeröffnung')
    v.titel('Finanzkontenjournal', ['; '.join(hinweis)], rechts)
    v.seitenkopf(sp)
    band = 'Journal'
    text_x = s['Buchungstext'].x
    text_w = s['Betrag'].x - text_x
    v.z('data name=%s dataset=Buchungen' % band)
    v.z('groupheader name=Konto key="Buchungen.FINANZKONTONUMMER" height=8'
        ' outline="[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]" repeat', 1)
    v.text(0, 1.5, v.breite, 6, 'Finanzkonto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]', 2,
           bold=True, color=DUNKELROT, fill=HELLROT)
    if salden:
        # The opening balance once, under the first heading only.
        v.z('groupheader name=Anfang key="Buchungen.FINANZKONTONUMMER" height=5 outline=""', 1)
        v.text(text_x, 0, text_w, 5, 'Anfangsbestand vor dem Zeitraum', 2, bold=True)
        v.zelle(s['Saldo'], 0, 5, '[Buchungen.TOT_LINE]', bold=True)
    v.z('detail height=4.5', 1)
    for c in sp:
        v.zelle(c, 0, 4.5, c.zeile)
    werte = lambda scope: dict([('Betrag', '[SUM(Buchungen.BETRAG%s)]' % scope)]
                               + [(BEREICHE[b][0], '[SUM(Buchungen.%s_BETRAG%s)]' % (b, scope)) for b in STUFEN[stufe]])
    teile = lambda scope: [('Einnahmen', '[SUM(Buchungen.BETRAG_EINNAHMEN%s)]' % scope),
                           ('Ausgaben', '[SUM(Buchungen.BETRAG_AUSGABEN%s)]' % scope),
                           ('Umbuchungen', '[SUM(Buchungen.BETRAG_UMBUCHUNG%s)]' % scope),
                           ('Kontoeröffnung', '[SUM(Buchungen.BETRAG_EROEFFNUNG%s)]' % scope)]
    if salden:
        v.z('groupfooter height=0', 1)
    v.z('groupfooter height=18', 1)
    v.linie(s['Betrag'].x, 0.5, v.breite, tiefe=2)
    v.text(text_x, 1, text_w, 5, 'Summe Finanzkonto [Buchungen.FINANZKONTONUMMER] (%s)' % buchungen(), 2, bold=True)
    summenzeile(v, s, 1, 5, werte(''), bold=True)
    v.text(text_x, 6.5, text_w, 5, 'Endbestand am Ende des Zeitraums', 2, bold=True, color=DUNKELROT)
    v.zelle(s['Saldo'], 6.5, 5, '[Buchungen.TOT_TOTAL]' if salden else '[SUM(Buchungen.BETRAG)]', bold=True, color=DUNKELROT)
    aufteilung(v, 12, teile(''))
    if umfang == 'Gesamt':
        v.z('summary height=14')
        v.linie(0, 1.5, v.breite, 0.4)
        v.text(text_x, 3, text_w, 6, 'Summe aller Finanzkonten (%s)' % buchungen(band), bold=True)
        summenzeile(v, s, 3, 6, werte(', ' + band), 1, bold=True)
        aufteilung(v, 9.5, teile(', ' + band), 1)
    v.seitenfuss('Finanzkontenjournal')
    v.schreiben()


def salden_finanz(stufe):
    quer = stufe != '0'
    v = Vorlage('Salden_Finanz_%s_Gesamt.fr3' % stufe, quer)
    breiten = {'0': (14, 48, 26, 25, 25, 26, 26, 0), '2': (14, 75, 27, 27, 27, 27, 28, 26),
               '4': (14, 47, 26, 24, 24, 25, 25, 23)}[stufe]
    sp = [Spalte('Konto', breiten[0], rechts=True), Spalte('Bezeichnung', breiten[1]),
          Spalte('Anfangsbestand', breiten[2], rechts=True), Spalte('Einnahmen', breiten[3], rechts=True),
          Spalte('Ausgaben', breiten[4], rechts=True), Spalte('Umbuchungen', breiten[5], rechts=True),
          Spalte('Endbestand', breiten[6], rechts=True)]
    sp += bereichsspalten(stufe, breiten[7], '')
    s = anordnen(sp, v.breite)
    v.titel('Saldenliste der Finanzkonten', [bereichstext(stufe) or 'Bestände der Finanzkonten (Summen der Buchungen)'],
            ['Zeitraum: [Vereinsdaten.DEFCHAR1]', 'alle Finanzkonten'])
    v.seitenkopf(sp)
    werte = lambda scope: dict([('Anfangsbestand', '[SUM(Buchungen.BETRAG_EROEFFNUNG%s)]' % scope),
                                ('Einnahmen', '[SUM(Buchungen.BETRAG_EINNAHMEN%s)]' % scope),
                                ('Ausgaben', '[SUM(Buchungen.BETRAG_AUSGABEN%s)]' % scope),
                                ('Umbuchungen', '[SUM(Buchungen.BETRAG_UMBUCHUNG%s)]' % scope),
                                ('Endbestand', '[SUM(Buchungen.BETRAG%s)]' % scope)]
                               + [(BEREICHE[b][0], '[SUM(Buchungen.%s_BETRAG%s)]' % (b, scope)) for b in STUFEN[stufe]])
    v.z('data name=Salden dataset=Buchungen')
    v.z('groupheader name=Konto key="Buchungen.FINANZKONTONUMMER" height=0'
        ' outline="[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]"', 1)
    v.z('detail height=0', 1)
    v.z('groupfooter height=5.5', 1)
    v.zelle(s['Konto'], 0, 5.5, '[Buchungen.FINANZKONTONUMMER]')
    v.zelle(s['Bezeichnung'], 0, 5.5, '[Buchungen.FINANZKONTO_BEZEICHNUNG]')
    summenzeile(v, s, 0, 5.5, werte(''))
    v.z('summary height=10')
    v.linie(0, 1, v.breite, 0.4)
    v.zelle(s['Bezeichnung'], 2, 6, 'Summe aller Finanzkonten', 1, bold=True)
    summenzeile(v, s, 2, 6, werte(', Salden'), 1, bold=True)
    v.seitenfuss('Saldenliste der Finanzkonten')
    v.schreiben()


def main():
    os.makedirs(ZIEL, exist_ok=True)
    leer()
    kontenplan()
    hauptbuch()
    guv(4)
    guv(2)
    vermoegen()
    for stufe in '024':
        for umfang in ('Einzel', 'Gesamt'):
            journal_sach(stufe, umfang)
        salden_sach(stufe)
        for salden in (False, True):
            for umfang in ('Einzel', 'Gesamt'):
                journal_finanz(stufe, umfang, salden)
        salden_finanz(stufe)


if __name__ == '__main__':
    main()
