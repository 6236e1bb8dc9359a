// What the test hosts were asked, in order, for the native test to read back.
package hosttest;

import java.util.ArrayList;
import java.util.List;

public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static Thread lastCaller;

    private Recorder() {}

    static synchronized void add(String call) {
        calls.add(call);
        lastCaller = Thread.currentThread();
    }

    // The calls so far joined by ";", then forgets them.
    public static synchronized String take() {
        String joined = String.join(";", calls);
        calls.clear();
        return joined;
    }

    public static synchronized boolean lastCallerAlive() {
        return lastCaller != null && lastCaller.isAlive();
    }
}
