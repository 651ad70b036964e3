/* A bit field narrower than int promotes to int, signed, in arithmetic,
   comparisons and ?:, whatever the unit it lies in; a field as wide as
   int promotes to unsigned int, a wider one in a long unit stays unsigned
   long. Values as avr-gcc gives them with its 16-bit int. */
void init_io(void);
void expect(int got, int want, int id);
int finish(void);

struct B { unsigned a : 3; unsigned d : 1; } bf = { 1, 0 };
struct I { int a : 3; unsigned w : 16; } ibf = { 1, 1 };
struct C { unsigned char c : 4; } cbf = { 2 };
struct L { unsigned long n : 5; unsigned long f : 16; unsigned long w : 20; } lbf = { 1, 1, 1 };
int neg = -2;

int take_int(int v) { return v; }

int main(void)
{
    long r;
    int i;
    init_io();
    r = (long)(neg + bf.a);
    expect(r == -1L, 1, 1);
    expect(neg < bf.a, 1, 2);
    r = (long)(neg ? neg : bf.d);
    expect(r == -2L, 1, 3);
    expect(bf.a - 2 < 0, 1, 4);
    expect(ibf.a - 2 < 0, 1, 5);
    expect(neg < ibf.a, 1, 6);
    expect(cbf.c - 3 < 0, 1, 7);
    expect(lbf.n - 2 < 0, 1, 8);
    expect(neg < lbf.n, 1, 9);
    expect(ibf.w - 2 < 0, 0, 10);
    expect(lbf.f - 2 < 0, 0, 11);
    expect(lbf.w - 2 < 0, 0, 12);
    r = -bf.a;
    expect(r == -1L, 1, 13);
    r = ~bf.a;
    expect(r == -2L, 1, 14);
    r = bf.a * neg;
    expect(r == -2L, 1, 15);
    r = (long)((bf.a - 3) / 2);
    expect(r == -1L, 1, 16);
    r = (long)((bf.a - 3) >> 1);
    expect(r == -1L, 1, 17);
    r = (long)((bf.a - 3) % 2);
    expect(r == 0L, 1, 18);
    r = bf.a - 3L;
    expect(r == -2L, 1, 19);
    i = neg > lbf.n ? 1 : 2;
    expect(i, 2, 20);
    r = (long)(bf.d ? bf.a : neg);
    expect(r == -2L, 1, 21);
    expect(take_int(bf.a - 5) < 0, 1, 22);
    bf.a = 6;
    bf.a /= neg;
    expect(bf.a, 5, 23);
    bf.a = 5;
    bf.a %= neg;
    expect(bf.a, 1, 24);
    bf.a = 6;
    bf.a >>= 1;
    expect(bf.a, 3, 25);
    bf.a = 1;
    bf.a += neg;
    expect(bf.a, 7, 26);
    expect(bf.a > neg, 1, 27);
    expect(bf.a == 7, 1, 28);
    expect(bf.a + 1u > 0u, 1, 29);
    /* compound assignments work in the promoted type too */
    bf.a = 6;
    bf.a /= -2;
    expect(bf.a, 5, 30);
    bf.a = 6;
    bf.a /= 9;
    expect(bf.a, 0, 31);
    bf.a = 6;
    bf.a %= 9;
    expect(bf.a, 6, 32);
    bf.a = 7;
    bf.a %= -2;
    expect(bf.a, 1, 33);
    cbf.c = 6;
    cbf.c /= neg;
    expect(cbf.c, 13, 34);
    cbf.c = 7;
    cbf.c %= neg;
    expect(cbf.c, 1, 35);
    cbf.c = 9;
    cbf.c /= 300;
    expect(cbf.c, 0, 36);
    lbf.n = 6;
    lbf.n /= neg;
    expect((int)lbf.n, 29, 37);
    lbf.n = 7;
    lbf.n %= -2;
    expect((int)lbf.n, 1, 38);
    i = (bf.a = 6) / neg;
    expect(i, -3, 39);
    i = (bf.a /= -2) - 6;
    expect(i, -1, 40);
    return finish();
}
