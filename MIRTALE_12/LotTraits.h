// A trace of one line per sample handed to the drawing surface a batch at a
// time, from one buffer kept with the window and sized once.
//
// The chain's screens draw 12 001 lines a trace, four or five traces a
// redraw of the amplifier screen. Built whole, a trace's lines take 375 KB,
// and the surface's columns for them (Surface::Lines) up to 256 KB more in
// blocks it grows as it goes, and a sort's buffer: the lines, the sort's
// buffer and the columns' last three blocks past the heap's threshold for a
// mapping of its own (64 KB, Heap.cpp), so that each redraw
// mapped them afresh, faulted them in page by page and gave them back, and
// the resident memory rose by half a megabyte for the redraw's length. A
// batch of 1 024 lines (32 KB) and the surface's blocks for it lie under that
// threshold: they come from the heap, and the next batch and the next redraw
// take the same room again. mirtale_ampli_test's seven tests of the drawing
// (some 4 700 redraws) took 7.68 to 8.23 s of processor time, 1.85 to 2.17 s
// of it in the system, and 1 044 780 to 1 101 131 page faults with the
// traces drawn whole; 5.59 to 5.65 s, 0.02 to 0.04 s and 10 370 to 10 376
// faults in batches (three runs each way, in turn, load 29.75 to 59.88 on 8
// cores, other builds and tests running).
//
// The surface draws a trace in batches as it drew it whole: one colour, each
// line placed alone (no line joins another), the print position at the last
// line's end; a trace with no line changes nothing.
#pragma once

#include "Surface.h"

#include <QColor>
#include <QLineF>
#include <QList>

class LotTraits
{
public:
    static constexpr qsizetype TAILLE = 1024;

    // Starts a trace of colour `couleur` on `surface`.
    void commencer(zc::Surface &surface, const QColor &couleur)
    {
        surface_ = &surface;
        couleur_ = couleur;
        if (lignes_.capacity() < TAILLE)
            lignes_.reserve(TAILLE);
        lignes_.clear();
    }

    void ajouter(const QLineF &ligne)
    {
        if (lignes_.size() == TAILLE)
            envoyer();
        lignes_.append(ligne);
    }

    // Draws what is left of the trace.
    void finir()
    {
        envoyer();
        surface_ = nullptr;
    }

private:
    void envoyer()
    {
        surface_->Lines(lignes_, couleur_);
        lignes_.clear(); // the buffer's room is kept
    }

    zc::Surface *surface_ = nullptr;
    QColor couleur_;
    QList<QLineF> lignes_;
};
