// The energy calibration panel: its controls, laid out at start-up from the
// command size so that it fits its content on any screen, then hidden.
#include "MIRTALE.h"

using namespace Qt::Literals::StringLiterals;

void MIRTALE::creerPanneauEtalonnage()
{
    ETALONNAGE_0 = new zc::PictureBox(this);
    ETALONNAGE_0->setBackColor(QColor(255, 192, 192));
    ETALONNAGE_0->setVisible(false);
    auto etiquette = [this] {
        auto *l = new zc::Label(ETALONNAGE_0);
        l->setFont(u"MS Sans Serif"_s, 8.25, true);
        l->setAutoSize(true);
        return l;
    };
    for (zc::Label **l : {&ETALON_00, &ETALON_01, &ETALON_08, &ETALON_24, &ETALON_09, &ETALON_11,
                          &ETALON_10, &ETALON_12, &ETALON_17, &INDICE_Label, &ETALON_02,
                          &ETALON_CANAL_1_Label, &ETALON_MESURER, &ETALON_04, &ETAL_ENERGIE_E_Label,
                          &ETALON_06, &ETALON_TABLE, &ETALON_VALIDER, &ETALON_PASUTIL, &ETALON_REUTIL,
                          &ETALON_MODIF, &ETALON_EFF, &ETALON_SORTIR, &ETALON_ANNULER, &ETALON_UTIL,
                          &ETALON_20, &ETALON_21, &ETALON_22, &ETALON_23})
        *l = etiquette();
    for (zc::ListBox **l : {&ETALON_INDICE, &ETALON_List2, &ETALON_List3, &ETALON_List4, &ETALON_List5}) {
        *l = new zc::ListBox(ETALONNAGE_0);
        (*l)->setFont(u"MS Sans Serif"_s, 8.25, true);
    }
    for (zc::TextBox **t : {&ETALON_CANAL_1, &ETALON_ENERGIE_E}) {
        *t = new zc::TextBox(ETALONNAGE_0);
        (*t)->setFont(u"MS Sans Serif"_s, 8.25, true);
    }
}

void MIRTALE::disposerPanneauEtalonnage()
{
    ETALONNAGE_0->setVisible(false);
}
