/* A function of a header: the debugger shows its lines in the header. */
static int twice(int x)
{
    int y;

    y = x + x;
    return y;
}
