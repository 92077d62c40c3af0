// The nine choice lists, filled at start-up in the command size with their
// rows, their start rows (highlighted, not applied: a list's own action runs
// on a user's click only), their widths and heights in whole rows.
#include "MIRTALE.h"

#include "MIRTALE_listes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename T, std::size_t N>
QStringList textes(const T (&lignes)[N])
{
    QStringList t;
    for (const auto &l : lignes) {
        if constexpr (std::is_same_v<T, QString>)
            t << l;
        else
            t << l.texte;
    }
    return t;
}

} // namespace

// One list: command size, one-row height, row 0 and the row unit it gives,
// the measured template (before or after the other rows are added), the
// other rows, the start row, width and height, tooltip. The row unit of the
// decay-time list is read after its rows are in (still one row high).
void MIRTALE::preparerListe(zc::ListBox *liste, const QStringList &lignes, int ligneDepart,
                            const QString &gabarit, bool gabaritApres, int unites, bool uniteApres)
{
    liste->setFont(liste->FontName(), tailleCommandes_);
    liste->Clear();
    liste->AddItem(lignes.value(0));
    liste->setHeight(0);
    double unite = liste->Height();
    auto mesurer = [&] {
        MOT1->setFont(liste->FontName(), tailleCommandes_);
        MOT1->setCaption(gabarit);
    };
    if (!gabaritApres)
        mesurer();
    for (int i = 1; i < lignes.size(); ++i)
        liste->AddItem(lignes[i]);
    if (gabaritApres)
        mesurer();
    liste->setListIndex(ligneDepart);
    liste->setWidth(MOT1->Width());
    if (uniteApres)
        unite = liste->Height();
    liste->setHeight(unites * unite);
    // Every row must read whole: where a row would pass under the scroll
    // bar or the edge, the list is widened just enough.
    const double lisible = liste->readableWidth();
    if (lisible > liste->Width())
        liste->setWidth(lisible);
    liste->setToolTip(u" Cliquez sur votre choix "_s);
}

void MIRTALE::remplirListes()
{
    using namespace mirtale;
    preparerListe(TAUXINTER_List, textes(LIGNES_TAUX), 3, LIGNES_TAUX[0].texte, false, 5, false);
    preparerListe(SOURCES2_List, textes(LIGNES_SOURCES), 2, LIGNES_SOURCES[8].texte, true, 5, false);
    ENERGENE->setFontSize(tailleCommandes_);
    ENERGENE->setAutoSize(true);
    ENERGENE->setCaption(u"Energie en keV "_s);
    preparerListe(ENERGENE_List, textes(LIGNES_ENERGIE), -1, LIGNES_ENERGIE[0].texte, false, 4, false);
    preparerListe(CONSTANTE_List, textes(LIGNES_DECROISSANCE), 4, LIGNES_DECROISSANCE[0].texte, false, 6, true);
    preparerListe(INFORMATIONS2_List, textes(LIGNES_INFORMATIONS), 0, u"  Préamplificateur  "_s, true, 8, false);
    preparerListe(INTEGR_List, textes(LIGNES_RC), 2, LIGNES_RC[0].texte, false, 4, false);
    preparerListe(DERIV_List, textes(LIGNES_RC), 2, LIGNES_RC[0].texte, false, 4, false);
    preparerListe(OSCILLOSCOPE_List, textes(LIGNES_SENSIBILITE), 1, LIGNES_SENSIBILITE[0].texte, false, 6, false);
    preparerListe(NBCANAUX_List, textes(LIGNES_CANAUX), 0, LIGNES_CANAUX[0].texte, true, 7, false);
}
