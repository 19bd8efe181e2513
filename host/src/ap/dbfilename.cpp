/*
 * Answers a database's file name from the open document that holds it; an empty name or no such
 * document gives eNotApplicable.
 */
#include "ap/hostdocument.h"
#include "cadhost/documents.h"
#include "db/database.h"

Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& fileName) const {
    fileName = L"";
    for (AcApDocument* doc : cadhost::documents()) {
        if (doc->database() != this) continue;
        fileName = doc->fileName();
        return *fileName ? Acad::eOk : Acad::eNotApplicable;
    }
    return Acad::eNotApplicable;
}
