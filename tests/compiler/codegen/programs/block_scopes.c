/* Declarations of an inner block hide the outer ones of their name till the
   block ends: an extern names the file-scope object whatever it hides; a
   static, a typedef, an enumeration constant, a tag or a function declared
   there stands for itself. */
void init_io(void);
void expect(int got, int want, int id);
int finish(void);

int value = 5;
int other = 10;
typedef int T;
struct s { int a; };
union u { int i; };

int from_param(int value)
{
    {
        extern int value;
        return value;
    }
}

int from_local(void)
{
    int value = 1;
    {
        extern int value;
        return value;
    }
}

int from_static(void)
{
    static int value = 7;
    {
        extern int value;
        return value;
    }
}

int several_deep(int value)
{
    {
        int value = 2;
        {
            static int value = 3;
            {
                {
                    extern int value;
                    return value;
                }
            }
        }
    }
}

/* The parameter is visible again behind the block. */
int write_through(int other)
{
    {
        extern int other;
        other = 11;
    }
    return other;
}

int static_over_param(int count)
{
    int r;
    {
        static int count = 3;
        r = count++;
    }
    return r * 100 + count;
}

int typedef_over_param(int count)
{
    int r;
    {
        typedef long count;
        count x = 70000L;
        r = (int)(x / 1000) + (int)sizeof(count);
    }
    return r + count;
}

int enum_over_local(void)
{
    int red = 1;
    int r;
    {
        enum { red = 40, green };
        r = red + green;
    }
    return r + red;
}

int object_over_typedef(void)
{
    int r;
    {
        long T = 70000L;
        r = (int)(T / 1000);
    }
    {
        T k = 5;
        r += k + (int)sizeof(T);
    }
    return r;
}

int tag_in_body(void)
{
    struct s { long b; } y;
    union u { long l; char c[4]; } v;
    y.b = 70000L;
    v.l = 0x01020304L;
    return (int)(y.b / 1000) + (int)sizeof y + (int)sizeof v + v.c[0] + v.c[3];
}

int tag_in_block(void)
{
    struct s x;
    int r;
    x.a = 3;
    {
        struct s { char c[5]; } z;
        z.c[4] = 4;
        r = x.a + z.c[4] + (int)sizeof z;
    }
    {
        struct s w;
        w.a = 8;
        r += w.a + (int)sizeof w;
    }
    return r;
}

/* 'struct s;' alone declares a new structure of the block, so that the
   pointer in struct link points to it, not to the outer one. */
int incomplete_tag(void)
{
    struct s outer;
    outer.a = 1;
    {
        struct s;
        struct link { struct s *p; } l;
        struct s { long big; } obj;
        obj.big = 123456L;
        l.p = &obj;
        return (int)(l.p->big - 123000L) + outer.a + (int)sizeof *l.p;
    }
}

int twice_local(void)
{
    int twice = 1;
    int r;
    {
        int twice(int);
        r = twice(3);
    }
    return r + twice;
}

int twice(int v)
{
    return 2 * v;
}

int main(void)
{
    init_io();
    expect(from_param(1), 5, 1);
    expect(from_local(), 5, 2);
    expect(from_static(), 5, 3);
    expect(several_deep(1), 5, 4);
    expect(write_through(4), 4, 6);
    expect(other, 11, 7);
    expect(static_over_param(9), 309, 8);
    expect(static_over_param(9), 409, 9);
    expect(typedef_over_param(2), 76, 10);
    expect(enum_over_local(), 82, 11);
    expect(object_over_typedef(), 77, 12);
    expect(tag_in_body(), 83, 13);
    expect(tag_in_block(), 22, 14);
    expect(incomplete_tag(), 461, 15);
    expect(twice_local(), 7, 16);
    return finish();
}
