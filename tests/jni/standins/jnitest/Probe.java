package jnitest;

/** Overloads, field kinds and failures for the JNI bridge's tests. */
public final class Probe {
    public static final int ANSWER = 42;
    public static final boolean YES = true;
    public static final String NAME = "probe";
    public static final long SMALL = 7L;
    public static final long BIG = 1L << 40;
    public static final double HALF = 0.5;
    public static final char LETTER = 'Q';
    public static final Probe NONE = null;
    public static final Probe ONE = new Probe("one");
    public int notStatic = 1;

    private final String label;

    public Probe() {
        this("");
    }

    public Probe(String label) {
        this.label = label;
    }

    public Probe(int code) {
        if (code < 0) throw new IllegalArgumentException("negative code " + code);
        this.label = "code " + code;
    }

    public String label() {
        return label;
    }

    public int add(int a, int b) {
        return a + b;
    }

    public long widen(long value) {
        return value * 2;
    }

    public double half() {
        return 0.5;
    }

    public void fail(String message) {
        throw new IllegalStateException(message);
    }

    public static String pick(String s) {
        return "String";
    }

    public static String pick(CharSequence s) {
        return "CharSequence";
    }

    public static String pick(Object o) {
        return "Object";
    }

    public static String pick(int i) {
        return "int";
    }

    public static String pick(long l) {
        return "long";
    }

    public static String pick(boolean b) {
        return "boolean";
    }

    public static String pick(Probe p) {
        return "Probe";
    }

    public static String echo(String s) {
        return s;
    }

    public static int codePoints(String s) {
        return s.codePointCount(0, s.length());
    }

    public static boolean isNull(Object o) {
        return o == null;
    }

    public static Object nothing() {
        return null;
    }

    public static Probe make(String label) {
        return new Probe(label);
    }

    public static void boom(String message) {
        throw new IllegalStateException(message);
    }
}
