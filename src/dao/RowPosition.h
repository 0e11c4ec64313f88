#pragma once

// Where a recordset stands after a move to row p (0-based) of n rows: before
// the first row (-1, BOF), after the last (n, EOF), both at once when there
// is no row; a row in between is current.
struct RowPosition {
    long pos = -1;
    bool bof = true;
    bool eof = true;

    static RowPosition At(long p, long n)
    {
        if (n == 0)
            return {-1, true, true};
        if (p < 0)
            return {-1, true, false};
        if (p >= n)
            return {n, false, true};
        return {p, false, false};
    }
};
