package android.content;

public abstract class Context {
    private final String packageName;

    protected Context(String packageName) {
        this.packageName = packageName;
    }

    public String getPackageName() {
        return packageName;
    }

    public ClassLoader getClassLoader() {
        return getClass().getClassLoader();
    }

    public abstract void startActivity(Intent intent);
}
