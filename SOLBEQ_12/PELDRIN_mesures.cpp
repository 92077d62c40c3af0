// The measurements taken out of the window: the menu of the title bar, the
// tables of the counting and histogram screens, and the Poisson law drawn
// over the histogram.
#include "PELDRIN.h"
#include "Mesures.h"
#include "MeasuresMenu.h"
#include "Numbers.h"
#include "TempsMort.h"
#include "Twips.h"

#include <QLineF>
#include <QList>
#include <algorithm>

namespace {
const QString T_PROGRAMME = QStringLiteral("SOLBEQ_12 : Temps de Résolution de type Fixe et de type Reconductible");
const QString T_DATE = QStringLiteral("Date : ");
const QString T_REGLAGES = QStringLiteral("Réglages en cours : ");

// The notes every table starts with: the program, the date, the settings in
// force as the screen's title line gives them (hidden values by their labels).
QStringList notesDebut(const QString &titreEcran)
{
    return {T_PROGRAMME, T_DATE + zc::measuresNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
            T_REGLAGES + titreEcran.simplified()};
}
} // namespace

QColor PELDRIN::COULEUR_POISSON() { return QColor(204, 0, 0); }

void PELDRIN::MESURES_DEMARRAGE()
{
    zc::MeasuresOffer o;
    o.prefix = QStringLiteral("solbeq");
    // Only the histogram run yields while it goes; the counting run holds
    // the window until its totals are printed.
    o.busy = [this] { return COMPTAGE_I != 0; };
    o.measures = [this] { return MESURES_ECRAN(); };
    o.page = [this]() -> QWidget * { return Picture2->Visible() ? BLANCS : nullptr; };
    o.poissonApplies = [this] { return POISSON_POSSIBLE(); };
    o.poissonShown = [this] { return POISSON_MONTREE && POISSON_POSSIBLE(); };
    o.setPoissonShown = [this](bool montrer) { MONTRER_POISSON(montrer); };
    MENU_MESURES = new zc::MeasuresMenu(this, {Picture1, PELDRIN_Image1, TITRE, FIN}, std::move(o));
}

void PELDRIN::JOURNAL_COMPTAGE()
{
    solbeq::LigneComptage l;
    l.duree = TEMPS_COMPTAGE_L;
    l.tm = TM_I;
    l.activ = ACTIV_I;
    l.vrai = NVRAI_L;
    l.fixe = CNTMFIX_L;
    l.reconductible = CNTMREC_L;
    JOURNAL_COMPTAGES.push_back(l);
}

bool PELDRIN::ECRAN_COMPTAGE_VU() const { return DUREE->Visible(); }

bool PELDRIN::ECRAN_HISTOGRAMME_VU() const { return COMPTAGE_H->Visible() || ARRETER->Visible(); }

std::optional<zc::Measures> PELDRIN::MESURES_ECRAN() const
{
    zc::Measures m;
    if (ECRAN_COMPTAGE_VU() && !JOURNAL_COMPTAGES.empty()) {
        m.table = solbeq::tableComptages(JOURNAL_COMPTAGES, notesDebut(TEXTE_TITRE_COMPTAGE()));
        m.files.push_back(zc::csvFile(QStringLiteral("Comptages (*.csv)"), QStringLiteral("comptages"), m.table));
        return m;
    }
    if (ECRAN_HISTOGRAMME_VU() && SN_L > 0) {
        solbeq::EtatHistogramme e;
        e.histo = HISTO_L;
        e.n = SN_L;
        e.moy1000 = MOY_S;
        e.var1000 = VAR1_S;
        m.table = solbeq::tableHistogramme(e, notesDebut(TEXTE_TITRE_HISTOGRAMME()));
        m.files.push_back(zc::csvFile(QStringLiteral("Histogramme (*.csv)"), QStringLiteral("histogramme"), m.table));
        return m;
    }
    return std::nullopt;
}

bool PELDRIN::POISSON_POSSIBLE() const
{
    return COMPTAGE_H->Visible() && !ARRETER->Visible() && COMPTAGE_I == 0 && SN_L > 0;
}

// The chi-square lines stand in the statistics column, above "Moyenne =".
namespace {
struct PlaceKhi2
{
    double gauche, haut, bas, hauteurLigne;
};
PlaceKhi2 placeKhi2(const PELDRIN &f)
{
    const double h = f.SOMME->Height();
    return {static_cast<double>(f.DECAL1_I) * 83 + f.D1_I, f.POSAXE_I - 5 * h, f.POSAXE_I - 3 * h, h};
}
} // namespace

void PELDRIN::MONTRER_POISSON(bool montrer)
{
    if (montrer) {
        if (!POISSON_POSSIBLE())
            return;
        POISSON_MONTREE = true;
        TRACE_POISSON();
        return;
    }
    if (!POISSON_MONTREE)
        return;
    POISSON_MONTREE = false;
    if (!ECRAN_HISTOGRAMME_VU())
        return;
    // The bar area cleared and the bars painted again, as a rescale does;
    // then the chi-square lines cleared.
    const double limite = REPERE_HAUT->Top() + 2 * REPERE_HAUT->Height();
    surface.Box(D1_I - DECAL1_I / 2.0, POSAXE_I, D1_I + 80.0 * DECAL1_I + DECAL1_I / 2.0, limite, zc::PALETTE_16(15));
    BARRES_DESSINEES.fill(std::numeric_limits<double>::quiet_NaN());
    ECRIT_HISTO();
    const PlaceKhi2 p = placeKhi2(*this);
    surface.Box(p.gauche, p.haut, Width(), p.bas, zc::PALETTE_16(15));
    update();
}

void PELDRIN::TRACE_POISSON()
{
    if (!POISSON_MONTREE)
        return;
    if (!ECRAN_HISTOGRAMME_VU() || SN_L <= 0) {
        // The screen was left or cleared: the law went with it.
        POISSON_MONTREE = false;
        return;
    }
    const QColor couleur = COULEUR_POISSON();
    const auto attendus = solbeq::attendusPoisson(SN_L, solbeq::moyenneMontree(MOY_S));
    // N P(k; m) at the scale of the bars, kept between the base line and the
    // limit line under the title.
    const double limite = REPERE_HAUT->Top() + 2 * REPERE_HAUT->Height();
    const double gain = GAIN_VISU_SPECTRO_S;
    auto point = [&](int k) {
        const double y = POSAXE_I - gain * attendus[static_cast<std::size_t>(k)];
        return QPointF(D1_I + static_cast<double>(k) * DECAL1_I, std::clamp(y, limite, static_cast<double>(POSAXE_I)));
    };
    // Where the law stands less than a pixel above the base line it is left
    // out, so that the axis stays as it is far from the mean.
    const double pixel = zc::twipsPerPixelY();
    auto vu = [&](int k) { return gain * attendus[static_cast<std::size_t>(k)] >= pixel; };
    QList<QLineF> traits;
    traits.reserve(80);
    for (int k = 0; k < 80; ++k)
        if (vu(k) || vu(k + 1))
            traits.append(QLineF(point(k), point(k + 1)));
    surface.Lines(traits, couleur);
    // A dot on each channel's expectation.
    const double d = DECAL1_I / 8.0;
    for (int k = 0; k <= 80; ++k) {
        if (!vu(k))
            continue;
        const QPointF c = point(k);
        surface.Box(c.x() - d, std::max(limite, c.y() - d), c.x() + d, std::min<double>(POSAXE_I, c.y() + d), couleur);
    }

    // The chi-square of the counts against the law, in the statistics column.
    solbeq::EtatHistogramme e;
    e.histo = HISTO_L;
    e.n = SN_L;
    e.moy1000 = MOY_S;
    e.var1000 = VAR1_S;
    const QStringList lignes = solbeq::lignesKhi2(solbeq::khi2Histogramme(e));
    setFont(FontName(), COMPTAGE->FontSize());
    const PlaceKhi2 p = placeKhi2(*this);
    surface.Box(p.gauche, p.haut, Width(), p.bas, zc::PALETTE_16(15));
    const QColor avant = surface.ForeColor;
    surface.ForeColor = couleur;
    for (int i = 0; i < lignes.size(); ++i) {
        surface.CurrentX = p.gauche;
        surface.CurrentY = p.haut + i * p.hauteurLigne;
        surface.PrintOpaque(lignes[i], zc::PALETTE_16(15));
    }
    surface.ForeColor = avant;
    update();
}
