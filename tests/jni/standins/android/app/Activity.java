package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import java.util.ArrayList;
import java.util.List;

public class Activity extends Context {
    private final List<Intent> started = new ArrayList<>();

    public Activity() {
        super("com.quorvane.game");
    }

    protected Activity(String packageName) {
        super(packageName);
    }

    protected void onCreate(Bundle savedInstanceState) {
    }

    protected void onPause() {
    }

    protected void onResume() {
    }

    protected void onDestroy() {
    }

    @Override
    public void startActivity(Intent intent) {
        if (intent == null) throw new NullPointerException("intent");
        started.add(intent);
    }

    /** Stand-in only: how many intents were started. */
    public int startedCount() {
        return started.size();
    }

    /** Stand-in only: the last intent started, or null. */
    public Intent lastStarted() {
        return started.isEmpty() ? null : started.get(started.size() - 1);
    }
}
