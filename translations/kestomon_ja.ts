<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Select All</source>
        <translation>すべて選択(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Step up</source>
        <translation>増やす(&amp;S)</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>減らす(&amp;D)</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>色の選択</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>基本の色(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>作成した色(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>作成した色に追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Pick Screen Color</source>
        <translation>画面から色を取得(&amp;P)</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>色相(&amp;E):</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>彩度(&amp;S):</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>明度(&amp;V):</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>赤(&amp;R):</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>緑(&amp;G):</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>青(&amp;U):</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>アルファ チャンネル(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;HTML:</source>
        <translation>&amp;HTML:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>すべてはい(&amp;A)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>すべていいえ(&amp;O)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>すべて保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>無視</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>既定値に戻す</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Meta</source>
        <translation>Meta</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>kesto::ClockDifference</name>
    <message>
        <source>Clock difference: none</source>
        <translation>時刻のずれ: なし</translation>
    </message>
    <message>
        <source>Clock difference: the local time is %1 s behind</source>
        <translation>時刻のずれ: ローカル時間が %1 秒遅れています</translation>
    </message>
    <message>
        <source>Clock difference: the local time is %1 s ahead</source>
        <translation>時刻のずれ: ローカル時間が %1 秒進んでいます</translation>
    </message>
</context>
<context>
    <name>kesto::CommonShortcuts</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Close a tab or window</source>
        <translation>タブやウインドウを閉じる</translation>
    </message>
    <message>
        <source>Quit a program</source>
        <translation>プログラムの終了</translation>
    </message>
    <message>
        <source>Open a new tab</source>
        <translation>新しいタブ</translation>
    </message>
    <message>
        <source>Open a new window</source>
        <translation>新しいウインドウ</translation>
    </message>
    <message>
        <source>Close a window</source>
        <translation>ウインドウを閉じる</translation>
    </message>
    <message>
        <source>Switch windows</source>
        <translation>ウインドウの切り替え</translation>
    </message>
    <message>
        <source>Log out or restart</source>
        <translation>ログアウトや再起動</translation>
    </message>
    <message>
        <source>Open a terminal</source>
        <translation>端末を開く</translation>
    </message>
    <message>
        <source>Lock the screen</source>
        <translation>画面のロック</translation>
    </message>
    <message>
        <source>Open the desktop&apos;s menu or overview</source>
        <translation>デスクトップのメニューや概要を開く</translation>
    </message>
    <message>
        <source>Show the desktop</source>
        <translation>デスクトップの表示</translation>
    </message>
    <message>
        <source>Open the file manager</source>
        <translation>ファイルマネージャーを開く</translation>
    </message>
    <message>
        <source>Take a screenshot</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>%1 is a common shortcut (%2): it will stop working elsewhere.</source>
        <translation>%1 はよく使われるキーです（%2）。ほかのプログラムでは使えなくなります。</translation>
    </message>
</context>
<context>
    <name>kesto::HotKeyServiceText</name>
    <message>
        <source>Works through X11 key grabs.</source>
        <translation>X11 のキー登録で動作しています。</translation>
    </message>
    <message>
        <source>The keys above are grabbed on the X server as they are.</source>
        <translation>上のキーを X サーバーにそのまま登録します。</translation>
    </message>
    <message>
        <source>Works through the desktop&apos;s shortcuts. The desktop may give other keys; change them in its settings.</source>
        <translation>デスクトップのショートカット機能で動作。別のキーになることがあり、変更はデスクトップの設定で。</translation>
    </message>
    <message>
        <source>The keys above are a wish: the desktop decides.
KDE: System Settings → Shortcuts → Kestomon</source>
        <translation>上のキーは希望です。決めるのはデスクトップです。
KDE: システム設定 → ショートカット → Kestomon</translation>
    </message>
    <message>
        <source>Not available on this desktop. Bind kestomon --toggle and the others in the desktop&apos;s keyboard settings.</source>
        <translation>このデスクトップでは使えません。デスクトップのキー設定に kestomon --toggle などを登録してください。</translation>
    </message>
    <message>
        <source>Show/Hide: kestomon --toggle
Optimise memory: kestomon --optimise
TCP/IP connections: kestomon --tcp-list
Set the clock: kestomon --set-time</source>
        <translation>表示/非表示: kestomon --toggle
メモリ最適化: kestomon --optimise
TCP/IP接続の表示: kestomon --tcp-list
時計合わせ: kestomon --set-time</translation>
    </message>
</context>
<context>
    <name>kesto::JobFailure</name>
    <message>
        <source>Cannot find the mail server &quot;%1&quot;: %2.</source>
        <translation>メールサーバー「%1」が見つかりません: %2。</translation>
    </message>
    <message>
        <source>Check the server name in Settings → Mail.</source>
        <translation>設定 → メール でサーバー名を確認してください。</translation>
    </message>
    <message>
        <source>Cannot look up the mail server &quot;%1&quot;: %2.</source>
        <translation>メールサーバー「%1」の名前を解決できません: %2。</translation>
    </message>
    <message>
        <source>Check the network connection; the check is tried again later.</source>
        <translation>ネットワークの接続を確認してください。確認はあとで再試行されます。</translation>
    </message>
    <message>
        <source>The mail server %1 refused the connection: %2.</source>
        <translation>メールサーバー %1 に接続を拒否されました: %2。</translation>
    </message>
    <message>
        <source>Check the server name and the port in Settings → Mail.</source>
        <translation>設定 → メール でサーバー名とポートを確認してください。</translation>
    </message>
    <message>
        <source>Cannot connect to the mail server %1: %2.</source>
        <translation>メールサーバー %1 に接続できません: %2。</translation>
    </message>
    <message>
        <source>Check the network connection, and the server name and port in Settings → Mail.</source>
        <translation>ネットワークの接続と、設定 → メール のサーバー名とポートを確認してください。</translation>
    </message>
    <message>
        <source>The mail server %1 did not answer within %2 s.</source>
        <translation>メールサーバー %1 から %2 秒以内に応答がありません。</translation>
    </message>
    <message>
        <source>Check the network connection, and the port and security in Settings → Mail.</source>
        <translation>ネットワークの接続と、設定 → メール のポートと暗号化を確認してください。</translation>
    </message>
    <message>
        <source>The mail server %1 closed the connection: %2.</source>
        <translation>メールサーバー %1 が接続を切りました: %2。</translation>
    </message>
    <message>
        <source>If this keeps happening, check the port and security in Settings → Mail.</source>
        <translation>繰り返し起きる場合は、設定 → メール のポートと暗号化を確認してください。</translation>
    </message>
    <message>
        <source>The mail server %1 refused the login: %2.</source>
        <translation>メールサーバー %1 にログインを拒否されました: %2。</translation>
    </message>
    <message>
        <source>Check the user name and password in Settings → Mail.</source>
        <translation>設定 → メール でユーザー名とパスワードを確認してください。</translation>
    </message>
    <message>
        <source>The certificate of the mail server %1 is not accepted: %2.</source>
        <translation>メールサーバー %1 の証明書を受け入れられません: %2。</translation>
    </message>
    <message>
        <source>Check the server name in Settings → Mail; a server with a certificate of its own needs that certificate among the system&apos;s trusted ones.</source>
        <translation>設定 → メール でサーバー名を確認してください。独自の証明書を使うサーバーでは、その証明書をシステムの信頼済み証明書に加える必要があります。</translation>
    </message>
    <message>
        <source>No secure connection to the mail server %1: %2.</source>
        <translation>メールサーバー %1 と暗号化した接続ができません: %2。</translation>
    </message>
    <message>
        <source>Check the security and the port in Settings → Mail.</source>
        <translation>設定 → メール で暗号化とポートを確認してください。</translation>
    </message>
    <message>
        <source>The mail server %1 gave an answer that cannot be used: %2.</source>
        <translation>メールサーバー %1 の応答を使えません: %2。</translation>
    </message>
    <message>
        <source>Check that the server and port in Settings → Mail are for POP3.</source>
        <translation>設定 → メール のサーバーとポートが POP3 用か確認してください。</translation>
    </message>
    <message>
        <source>The mail check of %1 failed: %2.</source>
        <translation>%1 のメール確認に失敗しました: %2。</translation>
    </message>
    <message>
        <source>Check the settings in Settings → Mail.</source>
        <translation>設定 → メール を確認してください。</translation>
    </message>
    <message>
        <source>The time server &quot;%1&quot; is not a server address.</source>
        <translation>時刻サーバー「%1」はサーバーのアドレスではありません。</translation>
    </message>
    <message>
        <source>Write it as HOST or HOST:PORT in Settings → Clock.</source>
        <translation>設定 → 時刻合わせ で HOST または HOST:PORT の形で入力してください。</translation>
    </message>
    <message>
        <source>Cannot find the time server &quot;%1&quot;: %2.</source>
        <translation>時刻サーバー「%1」が見つかりません: %2。</translation>
    </message>
    <message>
        <source>Check the server name in Settings → Clock.</source>
        <translation>設定 → 時刻合わせ でサーバー名を確認してください。</translation>
    </message>
    <message>
        <source>Cannot look up the time server &quot;%1&quot;: %2.</source>
        <translation>時刻サーバー「%1」の名前を解決できません: %2。</translation>
    </message>
    <message>
        <source>Check the network connection and try again.</source>
        <translation>ネットワークの接続を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The time server %1 refused the query: %2.</source>
        <translation>時刻サーバー %1 に問い合わせを拒否されました: %2。</translation>
    </message>
    <message>
        <source>Check the server and its port in Settings → Clock.</source>
        <translation>設定 → 時刻合わせ でサーバーとポートを確認してください。</translation>
    </message>
    <message>
        <source>Cannot reach the time server %1: %2.</source>
        <translation>時刻サーバー %1 に届きません: %2。</translation>
    </message>
    <message>
        <source>Check the network connection and the server in Settings → Clock.</source>
        <translation>ネットワークの接続と、設定 → 時刻合わせ のサーバーを確認してください。</translation>
    </message>
    <message>
        <source>The time server %1 did not answer within %2 s.</source>
        <translation>時刻サーバー %1 から %2 秒以内に応答がありません。</translation>
    </message>
    <message>
        <source>Check the network connection and the server in Settings → Clock; a firewall may block NTP (UDP port 123).</source>
        <translation>ネットワークの接続と、設定 → 時刻合わせ のサーバーを確認してください。ファイアウォールが NTP (UDP ポート 123) を止めている場合があります。</translation>
    </message>
    <message>
        <source>Asking the time server %1 failed: %2.</source>
        <translation>時刻サーバー %1 への問い合わせに失敗しました: %2。</translation>
    </message>
    <message>
        <source>The clock was not set: %2.</source>
        <translation>時刻を修正できません: %2。</translation>
    </message>
    <message>
        <source>Setting the clock needs the administrator&apos;s permission; turn on the system&apos;s network time instead, or ask the administrator.</source>
        <translation>時刻の修正には管理者の権限が必要です。システムのネットワーク時刻同期を有効にするか、管理者に依頼してください。</translation>
    </message>
    <message>
        <source>Try again; if it keeps failing, set the clock in the system settings.</source>
        <translation>もう一度お試しください。失敗が続く場合は、システムの設定で時刻を合わせてください。</translation>
    </message>
    <message>
        <source>The memory optimiser could not claim any memory: %2.</source>
        <translation>メモリ最適化でメモリを確保できませんでした: %2。</translation>
    </message>
    <message>
        <source>Close some programs, or choose a smaller amount in Settings → Memory.</source>
        <translation>ほかのプログラムを閉じるか、設定 → メモリ最適化 で量を小さくしてください。</translation>
    </message>
    <message>
        <source>The list of TCP connections cannot be read: %2.</source>
        <translation>TCP 接続の一覧を読み込めません: %2。</translation>
    </message>
    <message>
        <source>Check that /proc is mounted and readable by this user.</source>
        <translation>/proc がマウントされ、このユーザーが読めるか確認してください。</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>理由の説明なし</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
<context>
    <name>kesto::MailPasswordText</name>
    <message>
        <source>The password is kept in the desktop&apos;s keyring, not in the settings file.</source>
        <translation>パスワードはデスクトップのキーリングに保存し、設定ファイルには書きません。</translation>
    </message>
    <message>
        <source>The password is kept scrambled in the settings file. That is not encryption.</source>
        <translation>パスワードは設定ファイルにスクランブルして保存します。暗号化ではありません。</translation>
    </message>
    <message>
        <source>Kept in: asking the keyring…</source>
        <translation>保存先: キーリングに問い合わせ中…</translation>
    </message>
    <message>
        <source>Waiting for the keyring&apos;s answer. A locked keyring asks for its password.</source>
        <translation>キーリングの応答を待っています。ロックされたキーリングはパスワードを求めます。</translation>
    </message>
    <message>
        <source>Kept in: the keyring (KWallet)</source>
        <translation>保存先: キーリング (KWallet)</translation>
    </message>
    <message>
        <source>Kept in: the keyring (Secret Service)</source>
        <translation>保存先: キーリング (Secret Service)</translation>
    </message>
    <message>
        <source>Kept in: the settings file (no keyring)</source>
        <translation>保存先: 設定ファイル (キーリングなし)</translation>
    </message>
    <message>
        <source>The desktop has no keyring service.</source>
        <translation>デスクトップにキーリングのサービスがありません。</translation>
    </message>
    <message>
        <source>Kept in: the settings file (the keyring refused)</source>
        <translation>保存先: 設定ファイル (キーリング拒否)</translation>
    </message>
    <message>
        <source>The keyring cannot keep the password: %1</source>
        <translation>キーリングに保存できません: %1</translation>
    </message>
</context>
<context>
    <name>kesto::PortalShortcuts</name>
    <message>
        <source>Show/Hide</source>
        <translation>表示/非表示</translation>
    </message>
    <message>
        <source>Optimise Memory</source>
        <translation>メモリの最適化</translation>
    </message>
    <message>
        <source>Show TCP/IP Connections</source>
        <translation>TCP/IP接続の表示</translation>
    </message>
    <message>
        <source>Set the Clock</source>
        <translation>時刻合わせ</translation>
    </message>
    <message>
        <source>Hot key %1</source>
        <translation>ホットキー %1</translation>
    </message>
</context>
<context>
    <name>kesto::PosixSystemClock</name>
    <message>
        <source>No permission to change the time (%1)</source>
        <translation>時刻を変更する権限がありません (%1)</translation>
    </message>
</context>
<context>
    <name>kesto::ProfileFile</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 に書き込めません</translation>
    </message>
    <message>
        <source>The file %1 cannot be read</source>
        <translation>ファイル %1 は読めません</translation>
    </message>
</context>
<context>
    <name>kesto::SettingsValues</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer</source>
        <translation>&apos;%1&apos; は有効な整数値ではありません</translation>
    </message>
</context>
<context>
    <name>kesto::SkinBudget</name>
    <message>
        <source>%1 is %2, too large (a side may be at most %3 pixels)</source>
        <translation>%1 の大きさ %2 は大きすぎます (一辺は %3 ピクセルまで)</translation>
    </message>
    <message>
        <source>%1 (%2) takes the skin beyond its limit of %3 pixels</source>
        <translation>%1 (%2) でスキンの画素数が上限の %3 を超えます</translation>
    </message>
</context>
<context>
    <name>kesto::SkinFile</name>
    <message>
        <source>The file %1 cannot be opened</source>
        <translation>ファイル %1 は開けません</translation>
    </message>
    <message>
        <source>The file %1 is outside the skin&apos;s folder</source>
        <translation>ファイル %1 はスキンのフォルダの外にあります</translation>
    </message>
    <message>
        <source>The file %1 is not a regular file</source>
        <translation>ファイル %1 は普通のファイルではありません</translation>
    </message>
    <message>
        <source>The file %1 is too large</source>
        <translation>ファイル %1 は大きすぎます</translation>
    </message>
</context>
<context>
    <name>kesto::SkinFolders</name>
    <message>
        <source>No skin was found. The program looked in these folders, in this order:%1
Install the skins that come with the program&apos;s package, or put a skin (a folder with its .xml file and pictures) into %2</source>
        <translation>スキンが見つかりません。次のフォルダーをこの順に探しました:%1
パッケージのスキンをインストールするか、スキン (.xml ファイルと画像のあるフォルダー) を %2 に置いてください</translation>
    </message>
</context>
<context>
    <name>kesto::SkinLoader</name>
    <message>
        <source>The background %1 is all transparent colour</source>
        <translation>背景 %1 はすべて透明色です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a colour: a colour is six hexadecimal digits RRGGBB, without &apos;#&apos;</source>
        <translation>'%1' は色ではありません。色は '#' を付けずに16進数6桁 (RRGGBB) で書きます</translation>
    </message>
</context>
<context>
    <name>kesto::SkinPictures</name>
    <message>
        <source>The file %1</source>
        <translation>ファイル %1</translation>
    </message>
    <message>
        <source>The bitmap image is not valid</source>
        <translation>ビットマップイメージが不正です</translation>
    </message>
    <message>
        <source>Pictures of the extension .%1 cannot be read</source>
        <translation>拡張子 .%1 の画像形式は処理できません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an integer</source>
        <translation>&apos;%1&apos; は整数ではありません</translation>
    </message>
</context>
<context>
    <name>kesto::SkinToolTips</name>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Free memory</source>
        <translation>メモリの最適化</translation>
    </message>
    <message>
        <source>Set the clock</source>
        <translation>時刻合わせ</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>TCP connections</source>
        <translation>TCP/IP接続の表示</translation>
    </message>
</context>
<context>
    <name>kesto::TAboutForm</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>The Kestomon project</source>
        <translation>Kestomon プロジェクト</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>スキン情報</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作成者</translation>
    </message>
</context>
<context>
    <name>kesto::TCommandConsentForm</name>
    <message>
        <source>The Skin&apos;s Command</source>
        <translation>スキンのコマンド</translation>
    </message>
    <message>
        <source>The skin wants to start a program</source>
        <translation>スキンがプログラムを起動しようとしています</translation>
    </message>
    <message>
        <source>Command line:</source>
        <translation>コマンドライン:</translation>
    </message>
    <message>
        <source>The skin&apos;s file:</source>
        <translation>スキンのファイル:</translation>
    </message>
    <message>
        <source>Run Once</source>
        <translation>一度だけ実行</translation>
    </message>
    <message>
        <source>Always Run for This Skin</source>
        <translation>このスキンでは常に実行</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>kesto::TMainForm</name>
    <message>
        <source>another program already uses the hot key %1; choose another one on the hot-key page of the settings</source>
        <translation>ホットキー %1 はほかのプログラムが使用中です。設定の「ホットキー」のページで別のキーを選んでください</translation>
    </message>
    <message>
        <source>No skins found</source>
        <translation>スキンがありません</translation>
    </message>
    <message>
        <source>Looked in %1</source>
        <translation>%1 を探しました</translation>
    </message>
</context>
<context>
    <name>kesto::TNetstatForm</name>
    <message>
        <source>TCP/IP Connections</source>
        <translation>TCP/IP接続一覧</translation>
    </message>
    <message>
        <source>Local Address</source>
        <translation>ローカル アドレス</translation>
    </message>
    <message>
        <source>Remote Address</source>
        <translation>リモート アドレス</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>プログラム</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>kesto::TSetForm</name>
    <message>
        <source>Refresh</source>
        <translation>更新間隔</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>ネットワーク</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>ホットキー</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>メール</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>The connection is not encrypted</source>
        <translation>暗号化されていない接続です</translation>
    </message>
    <message>
        <source>Not encrypted unless the server offers STLS</source>
        <translation>STLSがなければ暗号化されません</translation>
    </message>
    <message>
        <source>Enter the NTP server&apos;s address as HOST, HOST:PORT or [IPv6 address]:PORT (the port from 1 to 65535)</source>
        <translation>NTPサーバーのアドレスは「ホスト名」「ホスト名:ポート」「[IPv6アドレス]:ポート」のどれかの形で入力してください（ポートは 1 から 65535）</translation>
    </message>
    <message>
        <source>No encryption</source>
        <translation>暗号化なし</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時刻合わせ</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>メモリ最適化</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>デザイン</translation>
    </message>
    <message>
        <source>Watched device</source>
        <translation>監視するデバイス</translation>
    </message>
    <message>
        <source>Address of the NTP or SNTP server</source>
        <translation>NTPまたはSNTPサーバーのアドレス</translation>
    </message>
    <message>
        <source>Set the clock without asking</source>
        <translation>時計合わせウインドウを表示しない</translation>
    </message>
    <message>
        <source>Amount to free</source>
        <translation>最適化する量</translation>
    </message>
    <message>
        <source>Run automatically</source>
        <translation>自動実行</translation>
    </message>
    <message>
        <source>Free RAM</source>
        <translation>物理メモリが</translation>
    </message>
    <message>
        <source>MB or less: run</source>
        <translation>M 以下のとき実行</translation>
    </message>
    <message>
        <source>minutes apart: run</source>
        <translation>分おきに実行</translation>
    </message>
    <message>
        <source>CPU at</source>
        <translation>CPU使用率が</translation>
    </message>
    <message>
        <source>% or more:</source>
        <translation>% 以上の時、</translation>
    </message>
    <message>
        <source>do not run automatically</source>
        <translation>自動実行しない</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>タスクトレイ</translation>
    </message>
    <message>
        <source>Number colour</source>
        <translation>数字の色</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>ログイン時に起動する</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Automatic (system)</source>
        <translation>自動 (システム)</translation>
    </message>
    <message>
        <source>Takes effect at the next start.</source>
        <translation>次の起動から有効になります。</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>ウインドウ表示</translation>
    </message>
    <message>
        <source>Optimise memory</source>
        <translation>メモリ最適化</translation>
    </message>
    <message>
        <source>TCP/IP connections</source>
        <translation>TCP/IP接続の表示</translation>
    </message>
    <message>
        <source>Set the clock</source>
        <translation>時計合わせ</translation>
    </message>
    <message>
        <source>Mail server</source>
        <translation>メールサーバー</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>ユーザーID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>POP3 port</source>
        <translation>Pop3 ポート</translation>
    </message>
    <message>
        <source>Check mail every</source>
        <translation>メールの定期チェック</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分毎</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>The POP3 port must be a number from 1 to 65535.</source>
        <translation>Pop3 ポートは 1 から 65535 の数字で入力してください</translation>
    </message>
    <message>
        <source>%1 is already used by another program and does nothing here; choose another key.</source>
        <translation>%1 はほかのプログラムが使用中のため動作しません。別のキーを選んでください。</translation>
    </message>
    <message>
        <source>Another program already uses %1, so it does not work as a hot key here. Choose another key on the hot-key page, or free it in that program.</source>
        <translation>%1 はほかのプログラムが使用中のため、ホットキーとして動作しません。「ホットキー」のページで別のキーを選ぶか、そのプログラムの設定で解放してください。</translation>
    </message>
    <message>
        <source>Other programs already use %1, so they do not work as hot keys here. Choose other keys on the hot-key page, or free them in those programs.</source>
        <translation>%1 はほかのプログラムが使用中のため、ホットキーとして動作しません。「ホットキー」のページで別のキーを選ぶか、それらのプログラムの設定で解放してください。</translation>
    </message>
</context>
<context>
    <name>kesto::TimeAndMail</name>
    <message>
        <source>Server time: %1</source>
        <translation>サーバー時間: %1</translation>
    </message>
    <message>
        <source>Local time: %1</source>
        <translation>ローカル時間: %1</translation>
    </message>
    <message>
        <source>Set the Clock</source>
        <translation>時刻修正</translation>
    </message>
    <message>
        <source>The system sets the clock itself</source>
        <translation>時刻はシステムが自動で合わせています</translation>
    </message>
    <message>
        <source>Set the clock?</source>
        <translation>修正しますか？</translation>
    </message>
    <message>
        <source>The clock was set</source>
        <translation>正常に修正しました</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>確認</translation>
    </message>
</context>
<context>
    <name>kesto::TimedatedClock</name>
    <message>
        <source>The system&apos;s time service (systemd-timedated) cannot be asked</source>
        <translation>システムの時刻サービス (systemd-timedated) に頼めません</translation>
    </message>
    <message>
        <source>The system sets the clock itself (NTP), so it cannot be changed by hand</source>
        <translation>システムの自動時刻合わせ (NTP) が有効なため、手動では変更できません</translation>
    </message>
    <message>
        <source>Changing the time needs a password, but nothing can ask for it (a polkit authentication agent)</source>
        <translation>時刻の変更にはパスワードが必要ですが、尋ねる手段 (polkit の認証エージェント) がありません</translation>
    </message>
    <message>
        <source>Changing the time was not allowed</source>
        <translation>時刻の変更が許可されませんでした</translation>
    </message>
    <message>
        <source>The system&apos;s time service could not change the time</source>
        <translation>システムの時刻サービスが時刻を変更できませんでした</translation>
    </message>
    <message>
        <source>The clock is off by too much</source>
        <translation>時刻のずれが大きすぎます</translation>
    </message>
    <message>
        <source>The system bus cannot be reached, so the system&apos;s time service (systemd-timedated) cannot be asked either</source>
        <translation>システムバスに接続できないため、システムの時刻サービス (systemd-timedated) にも頼めません</translation>
    </message>
</context>
<context>
    <name>kesto::TrayMenu</name>
    <message>
        <source>Setting (%1 MB)</source>
        <translation>設定値(%1MB)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Set the Clock</source>
        <translation>時刻合わせ</translation>
    </message>
    <message>
        <source>Show TCP/IP Connections</source>
        <translation>TCP/IP接続の表示</translation>
    </message>
    <message>
        <source>Window Transparency</source>
        <translation>ウインドウの透明度</translation>
    </message>
    <message>
        <source>Tray Number</source>
        <translation>トレイ表示切り替え</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>System Resources</source>
        <translation>システムリソース</translation>
    </message>
    <message>
        <source>User Resources</source>
        <translation>User リソース</translation>
    </message>
    <message>
        <source>GDI Resources</source>
        <translation>GDI リソース</translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation>CPU使用率</translation>
    </message>
    <message>
        <source>Free Memory</source>
        <translation>空きメモリ量</translation>
    </message>
    <message>
        <source>Used Memory</source>
        <translation>使用メモリ量</translation>
    </message>
    <message>
        <source>Swap Usage</source>
        <translation>スワップ率</translation>
    </message>
    <message>
        <source>Receive Speed</source>
        <translation>受信速度</translation>
    </message>
    <message>
        <source>Send Speed</source>
        <translation>送信速度</translation>
    </message>
    <message>
        <source>Mail Count</source>
        <translation>メール数</translation>
    </message>
    <message>
        <source>Optimise Memory</source>
        <translation>メモリの最適化</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定値</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>スキン</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Snap to Screen Edges</source>
        <translation>画面端に張り付く</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>常にトップにする</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>表示/非表示</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>CPU Temperature</source>
        <translation>CPU温度</translation>
    </message>
    <message>
        <source>CPU Frequency</source>
        <translation>CPU周波数</translation>
    </message>
    <message>
        <source>Load Average</source>
        <translation>ロードアベレージ</translation>
    </message>
    <message>
        <source>Battery Charge</source>
        <translation>バッテリー残量</translation>
    </message>
    <message>
        <source>Disk Usage (/)</source>
        <translation>ディスク使用率 (/)</translation>
    </message>
    <message>
        <source>Disk Read Speed</source>
        <translation>ディスク読み込み速度</translation>
    </message>
    <message>
        <source>Disk Write Speed</source>
        <translation>ディスク書き込み速度</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>プロセス数</translation>
    </message>
    <message>
        <source>Uptime (Hours)</source>
        <translation>稼働時間 (時間)</translation>
    </message>
</context>
<context>
    <name>kesto::TrayTip</name>
    <message>
        <source>CPU %1%</source>
        <translation>CPU使用率 %1%</translation>
    </message>
    <message>
        <source>Memory %1 GB free (%2%)</source>
        <translation>空きメモリ %1 GB (%2%)</translation>
    </message>
    <message>
        <source>Swap %1% used</source>
        <translation>スワップ使用率 %1%</translation>
    </message>
    <message>
        <source>Network ↓ %1 ↑ %2</source>
        <translation>ネットワーク ↓ %1 ↑ %2</translation>
    </message>
    <message>
        <source>Mail %1</source>
        <translation>メール数 %1</translation>
    </message>
    <message>
        <source>Memory optimised: %1 GB → %2 GB available (%3 GB)</source>
        <translation>メモリの最適化: 利用可能 %1 GB → %2 GB (%3 GB)</translation>
    </message>
    <message>
        <source>CPU -</source>
        <translation>CPU使用率 -</translation>
    </message>
    <message>
        <source>No swap</source>
        <translation>スワップなし</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 KB/s</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 GB/s</source>
        <translation>%1 GB/s</translation>
    </message>
    <message>
        <source>%1 TB/s</source>
        <translation>%1 TB/s</translation>
    </message>
</context>
<context>
    <name>kesto::cli::CommandLine</name>
    <message>
        <source>Try &apos;kestomon --help&apos; for more information.</source>
        <translation>詳しくは &apos;kestomon --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>Usage: kestomon [OPTION]
A skinnable desktop gadget showing CPU, memory, swap, network and mail.
Without options the gadget starts (one per user); when it runs already,
it is shown.

  -h, --help                 show this help and exit
      --platform x11|wayland the gadget&apos;s window as an X11 window (on
                             XWayland in a Wayland session) or as a layer
                             surface of the Wayland desktop; by default the
                             layer surface where the compositor offers one
  -V, --version              show the version and exit
      --sntp HOST[:PORT]     ask an SNTP server for the time and print the
                             clock error (the clock is never set)
      --check-mail           check the mailbox of the settings file once
      --check-skin FILE.xml  check a skin and print every problem as
                             FILE:LINE: message (exit 1 when there are any)
      --render-skin FILE.xml -o OUT.png [--values LIST] [--steps N]
                             draw a skin&apos;s window into a PNG file; LIST sets
                             values such as cpu=42,mem_free=1234.5 (others
                             are 0), N refreshes are drawn (default 1)

Commands to the running gadget (for key bindings of the desktop):
      --toggle               hide the window, or show it when hidden
      --show, --hide         show or hide the window
      --optimise             free memory as the optimise hot key does
      --tcp-list             open the list of TCP connections
      --set-time             set the clock from the SNTP server
      --settings             open the settings
      --quit                 end the gadget (its settings are saved)

Value names: sys, user, gdi, cpu, swap (percent), mem_free, mem_usage,
mem_total (MB), net_in, net_out (KiB/s), mail (messages).

Exit status: 0 on success, 1 when a check fails or no gadget is running,
2 for a wrong command line.
</source>
        <translation>使い方: kestomon [オプション]
CPU、メモリ、スワップ、ネットワーク、メールを表示する、スキンで姿を変えられるガジェットです。
オプションなしでガジェットが起動します (ユーザーごとに一つ)。すでに動いているときは、
それを表示します。

  -h, --help                 このヘルプを表示して終了
      --platform x11|wayland ガジェットのウインドウを X11 のウインドウ (Wayland セッションでは
                             XWayland 上) にするか、Wayland デスクトップのレイヤーサーフェスに
                             するか。既定では、コンポジターが対応していればレイヤーサーフェス
  -V, --version              バージョンを表示して終了
      --sntp HOST[:PORT]     SNTP サーバーに時刻を問い合わせ、時刻のずれを表示
                             (時刻は変更しません)
      --check-mail           設定ファイルのメールボックスを一度チェック
      --check-skin FILE.xml  スキンをチェックし、問題をすべて FILE:LINE: メッセージ の形で
                             表示 (問題があれば終了コード 1)
      --render-skin FILE.xml -o OUT.png [--values LIST] [--steps N]
                             スキンのウインドウを PNG ファイルに描画。LIST は
                             cpu=42,mem_free=1234.5 のような値 (ほかは 0)、N は描画する
                             更新の回数 (既定は 1)

動いているガジェットへのコマンド (デスクトップのキー割り当て用):
      --toggle               ウインドウを隠す。隠れているときは表示
      --show, --hide         ウインドウを表示 / 非表示
      --optimise             最適化のホットキーと同じくメモリを解放
      --tcp-list             TCP接続の一覧を開く
      --set-time             SNTP サーバーから時刻を合わせる
      --settings             設定を開く
      --quit                 ガジェットを終了 (設定は保存されます)

値の名前: sys, user, gdi, cpu, swap (パーセント), mem_free, mem_usage,
mem_total (MB), net_in, net_out (KiB/s), mail (通数)。

終了コード: 成功は 0、チェックの失敗やガジェットが動いていないときは 1、
コマンドラインの誤りは 2。
</translation>
    </message>
</context>
</TS>
