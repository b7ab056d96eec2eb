/*
 * tavart: the picture library of Tallyvane.
 *
 * It carries the three pictures painted behind the forms and in the splash
 * window, and tells the program which picture serves what. The program asks
 * for every id at every use rather than knowing the numbers itself. Plain C so
 * that it stands apart from the program's toolkit.
 */
#ifndef TAVART_H
#define TAVART_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Background of the activity forms. */
int GetFishtankID(void);
/* Background of the item and customer forms. */
int GetGraffitiID(void);
/* Background of the vendor forms. */
int GetMbosID(void);
/* First splash picture. */
int GetSplashID(void);
/* Second splash picture, shown after the first. */
int GetSplash2ID(void);
/* The library's instance: nonzero and the same for the whole run. Pictures
 * are looked up by this instance and an id. */
int GetInstance(void);

/*
 * Finds picture `id` of `instance`. On success sets *data and *size to the
 * picture's packed bytes (a 40-byte BITMAPINFOHEADER, its colour table, then
 * the pixel rows bottom-up, each padded to 4 bytes) and returns 1. The bytes
 * belong to the library and stay valid while it is loaded. Returns 0, leaving
 * *data and *size untouched, for an unknown instance or id or a null pointer.
 */
int TavartFindBitmap(int instance, int id, const unsigned char** data, size_t* size);

#ifdef __cplusplus
}
#endif

#endif /* TAVART_H */
