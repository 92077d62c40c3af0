// The alpha-line library page of MIRTALE_12: its rows with and without a
// calibration, the measured-energy line, and its line clicks in each mode
// (energy into the calibration panel, centring the calibrated spectrum,
// nothing of their own elsewhere).
#include "PagesFixture.h"

// Helpers shared by the library-page tests. They set up a calibration in use, find a line by its
// label, and check the whole table layout in either mode.
class BibliothequeTest : public PagesTest
{
protected:
    // A calibration in use: energy = channel x pente + origine.
    void etalonnage(double pente, float origine)
    {
        f->ETALONNAGE_I = 1;
        f->PENTE_1_D = pente;
        f->ORIGINE_S = origine;
    }

    // Searches every isotope's lines for the label. On a miss it records a non-fatal failure
    // naming the label, then returns the first line of the first isotope, so the caller still gets
    // a valid reference and the test can go on.
    const Raie &raie(int label)
    {
        for (const Isotope &i : BIBLIOTHEQUE())
            for (const Raie &r : i.raies)
                if (r.label == label)
                    return r;
        ADD_FAILURE() << label;
        return BIBLIOTHEQUE().front().raies.front();
    }

    // Opens the page with pageMontree, passed the negation of the mode, and checks every row's
    // text, colour, font and position. bulleRaie is the tooltip every line label must carry in
    // this mode.
    void verifierTable(bool etalonnageEnCours, const QString &bulleRaie)
    {
        pageMontree(!etalonnageEnCours);
        // The page's width is the measured width of the ruler text, and the page is centred on the
        // form. For example, a form 800 wide with W = 500 gives Left = 150.
        const double W = f->BLANCS->Width();
        EXPECT_DOUBLE_EQ(W, f->Label30->measureWidth(t(BIBLIO_REGLE)));
        EXPECT_DOUBLE_EQ(f->BLANCS->Left(), (f->Width() - W) / 2);
        EXPECT_EQ(f->A_I, corps(*f));
        EXPECT_EQ(f->Label1->Caption(), t(BIBLIO_TITRE));
        EXPECT_EQ(f->Label1->FontSize(), tailleTitre(*f, 14));
        // The title sits a quarter of its own height below the page's top, and the header starts
        // directly under it at the left edge.
        EXPECT_DOUBLE_EQ(f->Label1->Top(), f->Label1->Height() / 4);
        EXPECT_EQ(f->Label1->toolTip(), t(BULLE_SORTIR));
        EXPECT_EQ(f->Label2->Caption(), t(BIBLIO_ENTETE));
        EXPECT_EQ(f->Label2->ForeColor(), zc::page::kBlue);
        EXPECT_DOUBLE_EQ(f->Label2->Top(), f->Label1->Top() + f->Label1->Height());
        EXPECT_DOUBLE_EQ(f->Label2->Left(), 0);

        // Collects every label number that must be shown, seeded with the title (1) and the header
        // (2). The final comparison then catches any extra row as well as any missing one.
        std::set<int> attendues{1, 2};
        // Line rows are indented by Label3's width, and isotope cells sit at the left edge.
        const double L = f->Label3->Width();
        // Tracks the last row placed, so each isotope cell starts just below the previous
        // isotope's last line.
        const zc::Label *dessus = f->Label2;
        for (const Isotope &i : BIBLIOTHEQUE()) {
            // Isotopes flagged as needing a calibration are left out when none is in use.
            if (i.etalonnage && !etalonnageEnCours)
                continue;
            const QColor fond(i.rouge, i.vert, i.bleu);
            const zc::Label *c = f->LIGNE(i.label);
            attendues.insert(i.label);
            EXPECT_EQ(c->Caption(), t(i.legende));
            EXPECT_EQ(c->BackColor(), fond);
            EXPECT_EQ(c->ForeColor(), zc::page::kBlack);
            EXPECT_EQ(c->FontSize(), f->A_I);
            EXPECT_DOUBLE_EQ(c->Left(), 0);
            EXPECT_DOUBLE_EQ(c->Top(), dessus->Top() + dessus->Height());
            EXPECT_EQ(c->toolTip(), t(BULLE_SORTIR));
            // An isotope's lines stack downward from the top of its own cell, each directly below
            // the one before.
            double haut = c->Top();
            for (const Raie &r : i.raies) {
                const zc::Label *x = f->LIGNE(r.label);
                attendues.insert(r.label);
                EXPECT_EQ(x->Caption(), t(r.legende));
                EXPECT_EQ(x->BackColor(), fond);
                EXPECT_DOUBLE_EQ(x->Left(), L);
                EXPECT_DOUBLE_EQ(x->Top(), haut);
                EXPECT_EQ(x->toolTip(), bulleRaie) << r.label;
                haut = x->Top() + x->Height();
                dessus = x;
            }
        }
        // The last line row is label 33 with a calibration and label 21 without.
        const zc::Label *derniere = f->LIGNE(etalonnageEnCours ? 33 : 21);
        EXPECT_EQ(dessus, derniere);
        // With no measured-energy line, the page ends one row-height of blank below the last row,
        // so Height = Top + 2 × Height. When that line shows, its number 34 is expected instead,
        // and the height is checked in the dedicated test.
        if (!visible(f->Label34)) {
            EXPECT_DOUBLE_EQ(f->BLANCS->Height(), derniere->Top() + 2 * derniere->Height());
        } else {
            attendues.insert(34);
        }
        EXPECT_EQ(lignesMontrees(*f), attendues);
    }
};

TEST_F(BibliothequeTest, SevenIsotopesWithoutACalibrationNineWithOne)
{
    // Every screen size is run: first the table without a calibration, opened through topic 6,
    // then with one, reopened through the library label after the blank-area click closes the
    // page.
    for (const Ecran &e : ECRANS) {
        SCOPED_TRACE(testing::Message() << e.l << " x " << e.h);
        demarrer(e.l, e.h);
        sujet(6);
        verifierTable(false, t(BULLE_SORTIR));
        EXPECT_FALSE(visible(f->Label30)); // the ruler
        f->BLANCS_Click();

        etalonnage(1.5, 10);
        f->BIBLIO_Label_Click();
        verifierTable(true, t(BULLE_SORTIR));
        EXPECT_EQ(f->Label30->Caption(), t(raie(30).legende));
        // the page keeps the ruler's width
        EXPECT_DOUBLE_EQ(f->BLANCS->Width(), f->Label30->measureWidth(t(BIBLIO_REGLE)));
    }
}

// The measured line needs all three conditions at once: a calibration in use, a non-zero BORNE_I
// and a non-empty energy text. Each of the last three cases removes exactly one of them.
TEST_F(BibliothequeTest, MeasuredEnergyLineOnlyRightAfterAZoneUnderTheCalibration)
{
    const QString mesure = QStringLiteral(" Energie mesurée : 5486.12 keV ");
    const struct {
        int etalonnage, borne;
        QString texte;
        bool montree;
    } cas[] = {{1, 12, mesure, true}, {1, 0, mesure, false}, {0, 12, mesure, false}, {1, 12, QString(), false}};
    for (const auto &c : cas) {
        demarrer();
        f->ETALONNAGE_I = static_cast<std::int16_t>(c.etalonnage);
        f->BORNE_I = static_cast<std::int16_t>(c.borne);
        f->ENERGIE_T = c.texte;
        f->BIBLIO_Label_Click();
        EXPECT_EQ(visible(f->Label34), c.montree);
        if (!c.montree)
            continue;
        zc::Label *m = f->Label34;
        EXPECT_EQ(m->Caption(), mesure);
        EXPECT_EQ(m->ForeColor(), QColor(0, 255, 255));
        EXPECT_EQ(m->BackColor(), zc::page::kBlue);
        EXPECT_DOUBLE_EQ(m->Top(), f->Label33->Top() + f->Label33->Height());
        // The measured line is right-aligned on the indent, so Left = Label3's width minus the
        // measured text width.
        EXPECT_DOUBLE_EQ(m->Left(), f->Label3->Width() - m->measureWidth(t(BIBLIO_MESURE)));
        // The page ends one row-height of blank under the measured line, using Label33's height as
        // the row height.
        EXPECT_DOUBLE_EQ(f->BLANCS->Height(), m->Top() + 2 * f->Label33->Height());
        // the measured line closes the page
        f->LIGNE_Click(34);
        EXPECT_FALSE(visible(f->Picture2));
    }
}

// Covers every line shown in each mode, each time opening the library from the calibration panel's
// library button.
TEST_F(BibliothequeTest, EnergyEntryFillsTheBoxWithTheLinesOwnText)
{
    for (int etalonnageEnCours : {0, 1}) {
        for (const Isotope &i : BIBLIOTHEQUE())
            for (const Raie &r : i.raies) {
                if (i.etalonnage && !etalonnageEnCours)
                    continue;
                demarrer();
                f->ECRAN_I = 6;
                if (etalonnageEnCours)
                    etalonnage(1.5, 10);
                const std::int16_t debut = f->CANALDEBUT_I;
                panneau();
                // Opening the library this way hides the panel, and clicking a line reopens it
                // with that line's energy text.
                f->ETALON_TABLE_Click(); // "  BIBLIOTHEQUE " of the panel
                EXPECT_FALSE(visible(f->ETALONNAGE_0));
                EXPECT_EQ(f->LIGNE(r.label)->toolTip(), t(BULLE_ENERGIE));
                zt::click(f->LIGNE(r.label));
                EXPECT_EQ(f->ETALON_ENERGIE_E->Text(), t(r.energie)) << r.label;
                EXPECT_FALSE(f->ETALON_ENERGIE_E->Text().startsWith(QLatin1Char(' ')));
                EXPECT_TRUE(visible(f->ETALONNAGE_0));
                EXPECT_FALSE(visible(f->Picture2));
                EXPECT_FALSE(visible(f->FIN));
                // The click sets ETALON_I to 2 and leaves the spectrum window where it was.
                EXPECT_EQ(f->ETALON_I, 2);
                EXPECT_EQ(f->CANALDEBUT_I, debut); // no centring
            }
    }
    // Energies are entered without padding or added zeros, as these two samples pin down.
    EXPECT_EQ(t(raie(21).energie), QStringLiteral("4153.5"));
    EXPECT_EQ(t(raie(4).energie), QStringLiteral("6623"));
}

TEST_F(BibliothequeTest, CentringOnALineWithACalibrationOnTheSpectrometryScreen)
{
    // The expected start follows from these steps. First, channel c = (energy − origine) / pente.
    // Then c − window/2 is rounded to nearest with halves to even. Finally the result is clamped
    // to [1, 4096 − window].
    const struct {
        int fenetre;
        double pente;
        float origine;
        int label;
        int debut; // CInt(c - fenetre / 2)
    } cas[] = {
        // c = 6623 / 2 = 3311.5: 3311.5 - 256 = 3055.5 goes to the even 3056
        {512, 2.0, 0.0f, 4, 3056},
        // c = 4153.5 / 2 = 2076.75: 2076.75 - 32 = 2044.75 -> 2045
        {64, 2.0, 0.0f, 21, 2045},
        // c = 5156 / 1.5 = 3437.33: - 512 -> 2925
        {1024, 1.5, 0.0f, 23, 2925},
        // c = (5486 - 100) / 1.5 = 3590.67: - 1024 -> 2567, but the window ends at channel 4096
        {2048, 1.5, 100.0f, 29, 4096 - 2048},
        // c = (4153.5 - 4000) / 2 = 76.75: - 256 falls below 1
        {512, 2.0, 4000.0f, 21, 1},
        // the whole spectrum starts at 1 whatever the line
        {4096, 2.0, 0.0f, 4, 1},
        // a line past the last channel is shown at the spectrum's end: no overflow
        {512, 1.0, 0.0f, 4, 4096 - 512},
        {64, 1e-30, 0.0f, 13, 4096 - 64},
        {64, 1.0, 1e30f, 13, 1},
        // c = 6002 / 3 = 2000.67: - 128 -> 1873
        {256, 3.0, 0.0f, 7, 1873},
    };
    for (const auto &c : cas) {
        demarrer();
        f->ECRAN_I = 6;
        f->FENETRE1_I = static_cast<std::int16_t>(c.fenetre);
        etalonnage(c.pente, c.origine);
        // With the exit label visible, FIN must still come back after a centring click.
        f->SORTIR_Label->setVisible(true);
        f->BIBLIO_Label_Click();
        zt::click(f->LIGNE(c.label));
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN)); // even while "   Sortir   " shows
        EXPECT_FALSE(visible(f->ETALONNAGE_0));
        EXPECT_EQ(f->CANALDEBUT_I, c.debut) << c.label << " window " << c.fenetre;
        // The centring also records the window and its half-width.
        EXPECT_EQ(f->CANAUX_I, c.fenetre / 2);
        EXPECT_EQ(f->FENETRE_I, c.fenetre);
    }
}

TEST_F(BibliothequeTest, NoCentringWithoutAUsableSlope)
{
    // A zero, negative, NaN or infinite slope is rejected, so the window start and half-width stay
    // unchanged.
    for (double pente : {0.0, -1.5, std::nan(""), HUGE_VAL}) {
        demarrer();
        f->ECRAN_I = 6;
        f->FENETRE1_I = 512;
        etalonnage(pente, 0);
        const std::int16_t debut = f->CANALDEBUT_I, canaux = f->CANAUX_I;
        f->BIBLIO_Label_Click();
        zt::click(f->Label4);
        // the click closes the page like any other
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN));
        EXPECT_EQ(f->CANALDEBUT_I, debut);
        EXPECT_EQ(f->CANAUX_I, canaux);
    }
}

TEST_F(BibliothequeTest, LineClicksDoNothingOfTheirOwnOffTheLibraryPage)
{
    // a calibration in use on the spectrometry screen, the panel waiting for an energy
    const int pages[] = {0, 2, 3, 4, 5, 7};
    // Topic pages other than the library are opened with the panel already waiting for an energy.
    // Each sample line click must leave the window, the energy box and the panel as they were.
    for (int topic : pages) {
        for (int n : {4, 9, 20, 21, 25, 29, 33}) {
            demarrer();
            f->ECRAN_I = 6;
            f->FENETRE1_I = 512;
            etalonnage(2.0, 0);
            f->ETALON_I = 2;
            f->ETALON_ENERGIE_E->setText(QStringLiteral("5000"));
            const std::int16_t debut = f->CANALDEBUT_I;
            sujet(topic);
            f->LIGNE_Click(n);
            // Topic 4 with number 20 is the one pair where the click has a visible effect of its
            // own.
            if (topic == 4 && n == 20) {
                // the amplifier page's button still shows the schematic
                EXPECT_TRUE(visible(f->AMPLI_Image));
                continue;
            }
            EXPECT_FALSE(visible(f->Picture2)) << topic << " " << n;
            EXPECT_EQ(f->CANALDEBUT_I, debut);
            EXPECT_EQ(f->ETALON_ENERGIE_E->Text(), QStringLiteral("5000"));
            EXPECT_FALSE(visible(f->ETALONNAGE_0));
            EXPECT_TRUE(visible(f->FIN));
        }
    }
}

// Screen 5 takes no centring even with a usable calibration: the line click only closes the page
// and brings FIN back.
TEST_F(BibliothequeTest, OnTheADCScreenALineClickClosesThePage)
{
    demarrer();
    f->ECRAN_I = 5;
    etalonnage(2.0, 0);
    const std::int16_t debut = f->CANALDEBUT_I;
    f->BIBLIO_Label_Click();
    zt::click(f->Label4);
    EXPECT_FALSE(visible(f->Picture2));
    EXPECT_EQ(f->CANALDEBUT_I, debut);
    EXPECT_TRUE(visible(f->FIN));
}
