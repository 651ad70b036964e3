/* One-line statements that compile to several pieces of code on their
   line: Step Into stops on each line once, as gdb's step does. */
int g, a, b;

int early(int v)
{
    if (v == 1) return 5;
    return 6;
}

int main(void)
{
    int i;
    int c = 0, d = 0;

    g = 1;
    if (g == 1) g = 7;
    for (i = 0; i < 3; i++) g = g + 1;
    a = 1; b = 2;
    for (i = 0; i < 3; i++) {
        if (i == 1) continue;
        g = g + i;
    }
    c = early(1);
    if (c == 5) goto done;
    g = 0;
done:
    d = c + g;
    return d;
}
