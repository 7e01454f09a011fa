// Release of the load tables that the structure model calls (delete all, delete loads).
#pragma once

void freenodeloads();
void freerestrictions();
void freeelemloads();
void freesectionvalues();
void freematerials();  // the 100 material records
