// The teaching pages of SOLBEQ_12 as data: each page is a title, a ruler text
// that sets the page width, and the lines in the order they are stacked.
#pragma once

#include <span>

namespace solbeq_pages {

// How a line looks (colours and alignment).
enum class Style {
    Heading,        // blue, left-aligned, own width
    SheetHeading,   // blue heading of the practical-work sheet
    CentredHeading, // blue, centred on the page width
    Text,           // black, left-aligned, own width
    Instruction,    // black, practical-work sheet, one indent unit
    Step,           // black, practical-work sheet, two units
    SubStep,        // black, practical-work sheet, three units
    Formula,        // black, left-aligned
    Exponent,       // black formula line holding the exponent of the line below
    Key,            // red, centred on the page width
    Remark,         // black on orange, centred by its own width
    Picture,        // the resolving-time picture
};

// Where a line's left edge goes.
enum class LeftRule {
    Zero,           // at the panel's edge
    HeadingIndent,  // first heading: its own height; later headings: the first heading's Left
    FinHeights,     // arg x the height of the quit label
    HalfWidthOf,    // half the width of line label `arg`
    LeftOf,         // the Left of line label `arg`
    Units,          // arg x the indent unit of the practical-work sheet
    OwnCentre,      // (page width - own width) / 2
    PictureCentre,  // (page width - picture width) / 2
};

struct Line {
    int label;        // line label 1 to 30; 0 for the picture
    Style style;
    LeftRule left;
    double leftArg;
    double below;     // Top = previous Top + below x previous height
    const char *text; // UTF-8 caption
};

struct Page {
    const char *title;
    const char *ruler;
    std::span<const Line> lines;
};

extern const Page INFOS1_PAGE;
extern const Page INFOS2_PAGE;
extern const Page INFOS3_PAGE;
extern const Page TEMPSRESOL_PAGE;
extern const Page TAUXDECOMPTAGE_PAGE;
extern const Page TP1_PAGE;

// The about page: its two lines, each with the part up to and including
// the colon that the two lines align on.
extern const char *const LICENCE_LOGICIEL;
extern const char *const LICENCE_LOGICIEL_COLON;
extern const char *const LICENCE_FICHIER;
extern const char *const LICENCE_FICHIER_COLON;

// The tooltips of the pages.
extern const char *const TIP_PAGE;   // backdrop, lines and picture
extern const char *const TIP_PANEL;  // the white panel

} // namespace solbeq_pages
